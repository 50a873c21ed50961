#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/font/Rfnt1Writer.h"
#include "tools/font/Rfnt2Writer.h"

namespace qx::tools {

// A tiny generated font for tests and fixtures: the space, the digits, the
// capitals and U+25A0, each an 8 x 8 cell drawn as a simple shape (the
// space empty, U+25A0 a full square) on one 64 x 64 alpha page.
struct TinyFont {
    static constexpr int32_t kCell = 8;
    static constexpr int32_t kPageSize = 64;
    static constexpr int32_t kCellsPerLine = kPageSize / kCell;

    // Ascending, so that the glyph index is the position.
    static std::u16string characters();
    // Glyph i on the page at (i % 8, i / 8) cells, advance 6 + i % 3,
    // offset (0, i % 2).
    static Rfnt2Writer::Font rfnt2();
    // The same glyphs by column (glyph i at column i / 8, row i % 8),
    // advance 6 + i % 3.
    static Rfnt1Writer::Font rfnt1();
    // The RTEX glyph textures of the two layouts.
    static std::vector<uint8_t> rfnt2Page();
    static std::vector<uint8_t> rfnt1Texture();
    // Whether the cell pixel (x, y) of a character is drawn.
    static bool covers(char16_t character, int32_t x, int32_t y);
};

} // namespace qx::tools
