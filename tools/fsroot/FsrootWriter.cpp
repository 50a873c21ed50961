#include "tools/fsroot/FsrootWriter.h"

#include "engine/core/RStringUtil.h"
#include "game/app/GameApp.h"
#include "game/app/GameAppCaches.h"
#include "tools/anime/LAnimeDataWriter.h"
#include "tools/font/Rfnt2Writer.h"
#include "tools/font/TinyFont.h"
#include "tools/memfs/RMemfsWriter.h"
#include "tools/ss/LSsDataWriter.h"

#include <fstream>
#include <string>
#include <vector>

namespace qx::tools {

namespace {

constexpr int32_t kButtonAnimeRow = 2;
constexpr int32_t kButtonColumns = 8;

std::filesystem::path below(const std::filesystem::path& root, const char16_t* enginePath)
{
    return root / RStringUtil::toAscii(enginePath + 1);
}

template <class Bytes>
bool writeFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// One animation (texture, x, y, width, height, delay) over an atlas beside the definition: the button glyphs'
// 28 cells for row 2, one 8 x 8 frame for every other row.
bool writeAnimeRow(const std::filesystem::path& root, int32_t row, const char16_t* enginePath)
{
    const std::filesystem::path definition = below(root, enginePath);
    const std::u16string atlas = u"atlas" + std::u16string(1, static_cast<char16_t>(u'a' + row % 26)) + u".png";
    LAnimeDataWriter::Document document;
    document.texturePaths = std::vector<std::u16string>{atlas};
    std::vector<std::vector<int32_t>> frames;
    int32_t width = 8;
    int32_t height = 8;
    LAnimeDataWriter::Colour colour = [](int32_t, int32_t) { return 0xFFFFFFFFu; };
    if (row == kButtonAnimeRow) {
        const int32_t rows = (GameApp::kButtonGlyphCount + kButtonColumns - 1) / kButtonColumns;
        width = kButtonColumns * FsrootWriter::kButtonCell;
        height = rows * FsrootWriter::kButtonCell;
        for (int32_t i = 0; i < GameApp::kButtonGlyphCount; ++i)
            frames.push_back({0, (i % kButtonColumns) * FsrootWriter::kButtonCell,
                              (i / kButtonColumns) * FsrootWriter::kButtonCell, FsrootWriter::kButtonCell,
                              FsrootWriter::kButtonCell, 60});
        colour = [](int32_t x, int32_t y) {
            const int32_t glyph = (y / FsrootWriter::kButtonCell) * kButtonColumns + x / FsrootWriter::kButtonCell;
            return FsrootWriter::buttonColour(glyph);
        };
    } else {
        frames.push_back({0, 0, 8, 8});
    }
    document.animes = {frames};
    return writeFile(definition, LAnimeDataWriter::text(document)) &&
           writeFile(definition.parent_path() / RStringUtil::toAscii(atlas),
                     LAnimeDataWriter::pngAtlas(width, height, colour));
}

}

uint32_t FsrootWriter::buttonColour(int32_t glyph)
{
    return 0xFF000000u | static_cast<uint32_t>(0x20 + glyph * 7);
}

bool FsrootWriter::write(const std::filesystem::path& root)
{
    bool written = writeFile(root / "common" / "app_info.rson",
                             std::string("{\"version\": \"") + kVersion + "\", \"version_qxlib\": \"" + kVersion + "\"}\n");
    written = written && writeFile(root / "joystick.ini", std::string("{}\n"));
    for (int32_t row = 0; row < kAnimeDataRows && written; ++row) {
        const AnimeDataTableEntry& entry = g_animeDataTable[static_cast<size_t>(row)];
        if (entry.preload || entry.keepFile || row == kButtonAnimeRow)
            written = writeAnimeRow(root, row, entry.path);
    }
    LSsDataWriter::Block block;
    block.keys = {LSsDataWriter::Key{}};
    block.animes = {{{{"body", 0, 0, 0}}, {{0}}, 60}};
    const std::vector<uint8_t> ss = LSsDataWriter::write(block);
    for (const SsDataTableEntry& entry : g_ssDataTable) {
        if (entry.preload && written)
            written = writeFile(below(root, entry.path), ss);
    }
    const std::vector<uint8_t> font = Rfnt2Writer::write(TinyFont::rfnt2());
    for (const char* name : {"message", "message_en", "message_zhtw", "message_kr"}) {
        if (written)
            written = writeFile(root / "spec_win" / "font" / (std::string(name) + ".font.memfs"), font);
    }
    RMemfsWriter sounds;
    return written && sounds.writeFiles(root / "spec_win" / "se" / "se.memfs", RMemfsWriter::Options());
}

}
