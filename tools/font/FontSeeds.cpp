// Writes a small corpus of font files into the folder given as the last
// argument (the font fuzz target's seeds): rfnt2 packages, valid and with
// the faults the reader refuses or survives, and "FD" files likewise.
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/font/TinyFont.h"

namespace {

using qx::tools::Rfnt1Writer;
using qx::tools::Rfnt2Writer;
using qx::tools::TinyFont;

// Each faulty font starts as a copy of a valid one and changes just what its file name says, so
// that a reader gets as far as that field before it meets the fault.
std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds()
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> all;
    const Rfnt2Writer::Font tiny2 = TinyFont::rfnt2();
    all.emplace_back("tiny.rfnt2", Rfnt2Writer::write(tiny2));

    Rfnt2Writer::Font wrongType = tiny2;
    wrongType.fileType = u"qxlib/rfnt1";
    all.emplace_back("wrong_type.rfnt2", Rfnt2Writer::write(wrongType));

    Rfnt2Writer::Font newer = tiny2;
    newer.version = 101;
    all.emplace_back("version_101.rfnt2", Rfnt2Writer::write(newer));

    Rfnt2Writer::Font manyPages = tiny2;
    // A count other than -1 is written as it stands, while the package still holds one page.
    manyPages.textureCount = 0x7FFFFFFF;
    all.emplace_back("huge_texture_count.rfnt2", Rfnt2Writer::write(manyPages));

    Rfnt2Writer::Font missingPage = tiny2;
    // The empty page takes index 0 and moves the real one to index 1. The package leaves the empty
    // one out, so the glyphs still on page 0 have no texture; only glyph 1, the digit 0, finds its
    // page.
    missingPage.pages.insert(missingPage.pages.begin(), std::vector<uint8_t>());
    missingPage.glyphs[1].page = 1;
    all.emplace_back("missing_page.rfnt2", Rfnt2Writer::write(missingPage));

    const std::vector<uint8_t> fd = Rfnt1Writer::write(TinyFont::rfnt1());
    all.emplace_back("tiny.fnt", fd);
    Rfnt1Writer::Font fixed = TinyFont::rfnt1();
    fixed.flags = 1;
    // The advance and four zero bytes a glyph, so a reader has to step by the record size and not
    // by 2.
    fixed.recordSize = 6;
    all.emplace_back("fixed_wide_records.fnt", Rfnt1Writer::write(fixed));
    // Half of 184 bytes is 92: the whole header and 30 of the 38 table entries, with no records at
    // all.
    all.emplace_back("truncated.fnt", std::vector<uint8_t>(fd.begin(), fd.begin() + static_cast<long>(fd.size() / 2)));
    return all;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: qx_font_seeds <folder>\n");
        return 2;
    }
    const std::string folder = argv[argc - 1];
    for (const auto& [name, bytes] : seeds()) {
        std::ofstream out(folder + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Also catches a folder that does not exist, since a stream that failed to open fails the
        // write too.
        if (!out) {
            std::fprintf(stderr, "qx_font_seeds: cannot write %s/%s\n", folder.c_str(), name.c_str());
            return 1;
        }
    }
    return 0;
}
