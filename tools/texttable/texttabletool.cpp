// texttabletool: the game's text tables.
//   texttabletool <output>
//       writes the text table document; fails when a table does not hold
//       its row count before its end row;
//   texttabletool <output> --texts <folder>
//       the same with the texts of the folder's "en.json", "ja.json",
//       "ko.json" and "zh-TW.json" (each a table of key and text) in
//       their languages' columns; fails on a key without a row;
//   texttabletool seeds <folder>
//       writes a small fuzzing corpus of text table documents.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/texttable/TextTableWriter.h"

namespace {

bool checkCount(const char* table, const std::vector<TextTableWriter::Row>& rows, int32_t expected)
{
    const auto count = static_cast<int32_t>(rows.size()) - 1;
    if (count == expected)
        return true;
    std::fprintf(stderr, "texttabletool: the %s table has %d rows, not %d\n", table, count, expected);
    return false;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (out)
        return true;
    std::fprintf(stderr, "texttabletool: cannot write %s\n", path.c_str());
    return false;
}

// Short tables with the real shapes: end rows, missing cells, a table
// without its end row, an empty one.
int writeSeeds(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    const std::vector<TextTableWriter::Row> ui = TextTableWriter::uiRows();
    const std::vector<TextTableWriter::Row> story = TextTableWriter::storyRows();
    std::vector<TextTableWriter::Row> shortUi(ui.begin(), ui.begin() + 12);
    std::vector<TextTableWriter::Row> shortStory(story.begin(), story.begin() + 3);
    const std::vector<TextTableWriter::Row> noEnd = shortUi;
    shortUi.push_back(ui.back());
    shortStory.push_back(story.back());
    std::vector<TextTableWriter::Row> missing = shortStory;
    missing[1] = TextTableWriter::Row{};
    const bool ok = writeFile(folder + "/short.rson", TextTableWriter::write(shortUi, shortStory))
                    && writeFile(folder + "/noend.rson", TextTableWriter::write(noEnd, {}))
                    && writeFile(folder + "/missing.rson", TextTableWriter::write({}, missing))
                    && writeFile(folder + "/empty.rson", TextTableWriter::write({}, {}));
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "seeds")
        return writeSeeds(argv[2]);
    const bool texts = argc == 4 && std::string(argv[2]) == "--texts";
    if (argc != 2 && !texts) {
        std::fprintf(stderr, "usage: texttabletool <output> [--texts <folder>] | texttabletool seeds <folder>\n");
        return 2;
    }
    std::vector<TextTableWriter::Row> ui = TextTableWriter::uiRows();
    for (size_t i = 0; texts && i < TextTableWriter::kLanguages.size(); ++i) {
        const std::filesystem::path file = std::filesystem::path(argv[3]) / (std::string(TextTableWriter::kLanguages[i]) + ".json");
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::string error;
        if (!in.is_open() || !TextTableWriter::applyTexts(ui, TextTableWriter::kLanguageColumns[i], bytes, error)) {
            std::fprintf(stderr, "texttabletool: %s: %s\n", file.string().c_str(), in.is_open() ? error.c_str() : "cannot read");
            return 1;
        }
    }
    const std::vector<TextTableWriter::Row> story = TextTableWriter::storyRows();
    const bool uiOk = checkCount("UI", ui, TextTableWriter::kUiRows);
    if (!uiOk || !checkCount("story", story, TextTableWriter::kStoryRows))
        return 1;
    return writeFile(argv[1], TextTableWriter::write(ui, story)) ? 0 : 1;
}
