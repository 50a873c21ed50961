/*
 * Generates one set of glyph shapes in two page layouts, with the matching metrics for each font
 * format. The index in characters() ties everything together: it decides the cell, the advance and
 * the glyph order. The metrics and the page drawing work out the cells separately, so a change to
 * one layout has to be made in both places.
 */
#include "tools/font/TinyFont.h"

#include "tools/image/RtexWriter.h"

namespace qx::tools {

namespace {

// The RTEX pixel-format word of 8-bit alpha.
constexpr uint32_t kAlpha8 = 60;

// The 64 x 64 A8 page with glyph i at the cell that place gives.
template <class Place>
std::vector<uint8_t> drawPage(Place place)
{
    std::vector<uint8_t> pixels(TinyFont::kPageSize * TinyFont::kPageSize, 0);
    const std::u16string chars = TinyFont::characters();
    for (int32_t i = 0; i < static_cast<int32_t>(chars.size()); ++i) {
        int32_t column = 0;
        int32_t row = 0;
        // The caller's function picks the cell, which is all that differs between the two layouts.
        place(i, column, row);
        for (int32_t y = 0; y < TinyFont::kCell; ++y)
            for (int32_t x = 0; x < TinyFont::kCell; ++x)
                if (TinyFont::covers(chars[static_cast<size_t>(i)], x, y))
                    pixels[static_cast<size_t>((row * TinyFont::kCell + y) * TinyFont::kPageSize + column * TinyFont::kCell + x)] = 0xFF;
    }
    RtexWriter::Options options;
    options.width = TinyFont::kPageSize;
    options.height = TinyFont::kPageSize;
    options.format = kAlpha8;
    options.pitch = TinyFont::kPageSize;
    return RtexWriter::write(options, pixels.data(), pixels.size());
}

} // namespace

// 38 characters, which fit the page's 64 cells. The ranges are appended in code order, and the
// writers do not sort, so a new character has to go in at its place.
std::u16string TinyFont::characters()
{
    std::u16string chars = u" ";
    for (char16_t c = u'0'; c <= u'9'; ++c)
        chars += c;
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        chars += c;
    chars += u'\u25A0';
    return chars;
}

bool TinyFont::covers(char16_t character, int32_t x, int32_t y)
{
    if (character == u' ')
        return false;
    if (character == u'\u25A0')
        return true;
    // A frame with the character's code as bars inside.
    if (x == 0 || y == 0 || x == kCell - 1 || y == kCell - 1)
        return true;
    // Picks one of the code's low seven bits by diagonal. A is 0x41, with bits 0 and 6 set: (3, 3)
    // takes bit 6 and is drawn, (1, 1) takes bit 2 and is not.
    return ((character >> ((x + y) % 7)) & 1) != 0;
}

Rfnt2Writer::Font TinyFont::rfnt2()
{
    Rfnt2Writer::Font font;
    font.charWidth = kCell;
    font.charHeight = kCell;
    const std::u16string chars = characters();
    for (int32_t i = 0; i < static_cast<int32_t>(chars.size()); ++i) {
        Rfnt2Writer::Glyph glyph;
        glyph.character = chars[static_cast<size_t>(i)];
        glyph.x = (i % kCellsPerLine) * kCell;
        glyph.y = (i / kCellsPerLine) * kCell;
        glyph.width = kCell;
        glyph.height = kCell;
        // Advances cycle through 6, 7 and 8, so a mixed-up glyph index shows in the text width.
        glyph.advance = 6 + i % 3;
        glyph.offsetY = i % 2;
        font.glyphs.push_back(glyph);
    }
    font.pages.push_back(rfnt2Page());
    return font;
}

// Glyphs carry no position here; cellsPerColumn and the index give it.
Rfnt1Writer::Font TinyFont::rfnt1()
{
    Rfnt1Writer::Font font;
    font.cellWidth = kCell;
    font.cellHeight = kCell;
    font.cellsPerColumn = kCellsPerLine;
    const std::u16string chars = characters();
    for (int32_t i = 0; i < static_cast<int32_t>(chars.size()); ++i)
        font.glyphs.push_back({chars[static_cast<size_t>(i)], static_cast<int16_t>(6 + i % 3)});
    return font;
}

std::vector<uint8_t> TinyFont::rfnt2Page()
{
    return drawPage([](int32_t i, int32_t& column, int32_t& row) {
        column = i % kCellsPerLine;
        row = i / kCellsPerLine;
    });
}

// Columns fill first: glyph 10 is at column 1, row 2, where rfnt2Page has it at column 2, row 1.
std::vector<uint8_t> TinyFont::rfnt1Texture()
{
    return drawPage([](int32_t i, int32_t& column, int32_t& row) {
        column = i / kCellsPerLine;
        row = i % kCellsPerLine;
    });
}

} // namespace qx::tools
