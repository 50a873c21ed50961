/*
 * Generates the font from one table of metrics, which tests can also read to work out expected
 * layouts. Glyphs are laid side by side along the top of the page, and the same loop draws them.
 */
#include "tools/font/TextFont.h"

#include "tools/image/RtexWriter.h"

namespace qx::tools {

namespace {

// The RTEX pixel-format word of 8-bit alpha.
constexpr uint32_t kAlpha8 = 60;

} // namespace

const std::vector<TextFont::Metrics>& TextFont::metrics()
{
    // The advances add up to 64, exactly the page width. A further or wider glyph would run past
    // the row's end.
    static const std::vector<Metrics> glyphs{
        {u' ', 5, 10}, {u'0', 8, 22}, {u'A', 20, 24}, {u'B', 11, 16}, {u'x', 10, 12}, {u'y', 10, 12}};
    return glyphs;
}

Rfnt2Writer::Font TextFont::rfnt2()
{
    Rfnt2Writer::Font font;
    font.charWidth = 20;
    font.charHeight = 24;
    std::vector<uint8_t> pixels(kPageSize * kPageSize, 0);
    int32_t x = 0;
    for (const Metrics& m : metrics()) {
        Rfnt2Writer::Glyph glyph;
        glyph.character = m.character;
        glyph.x = x;
        glyph.width = m.advance;
        glyph.height = m.height;
        glyph.advance = m.advance;
        font.glyphs.push_back(glyph);
        // The space is left blank but still takes its 5 columns, so the digit 0 starts at x 5 and
        // A at 13.
        if (m.character != u' ')
            for (int32_t py = 0; py < m.height; ++py)
                for (int32_t px = 0; px < m.advance; ++px)
                    pixels[static_cast<size_t>(py * kPageSize + x + px)] = 0xFF;
        x += m.advance;
    }
    RtexWriter::Options options;
    options.width = kPageSize;
    options.height = kPageSize;
    options.format = kAlpha8;
    options.pitch = kPageSize;
    font.pages.push_back(RtexWriter::write(options, pixels.data(), pixels.size()));
    return font;
}

} // namespace qx::tools
