// Writes seed files for the LAnimeData fuzz target into the folder given.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/anime/LAnimeDataWriter.h"

namespace {

void save(const std::filesystem::path& path, const void* data, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qx_anime_seeds <folder>\n");
        return 1;
    }
    const std::filesystem::path folder = argv[1];
    // An existing folder is fine; a real failure throws, because no error code is passed.
    std::filesystem::create_directories(folder);
    using W = qx::tools::LAnimeDataWriter;
    W::Document document;
    document.texturePaths = std::vector<std::u16string>{u"atlas.png"};
    // Two animations: the first has a frame of four numbers and one of six, the second a single
    // four-number frame, so both frame lengths appear in the seeds.
    document.animes = {{{0, 0, 16, 16}, {0, 16, 0, 16, 16, 3}}, {{8, 16, 32, 32}}};
    // The text and binary seeds share the prefix byte J, while the pattern table below starts with
    // T.
    const std::string text = "J" + W::text(document);
    save(folder / "text.seed", text.data(), text.size());
    // The frames and texture list stay as they were, so the binary seed differs from the text one
    // in type, version and encoding.
    document.fileType = u"LAnimeDataBinary";
    document.version = 100;
    const std::vector<uint8_t> binary = W::binary(document);
    const std::string binarySeed = "J" + std::string(binary.begin(), binary.end());
    save(folder / "binary.seed", binarySeed.data(), binarySeed.size());
    // The file name a.png comes back in the third frame, so the table holds a repeated image name.
    const std::string table =
        "T" + W::table({{"walk", {{"a.png", 0, 0, 8, 8, 30}, {"b.png", 8, 0, 8, 8, 150}, {"a.png", 0, 8, 8, 8, 60}}}});
    save(folder / "table.seed", table.data(), table.size());
    return 0;
}
