/*
 * Writes the header, the character table and the records in one pass, in file order; the glyph
 * count is kept in 16 bits.
 */
#include "tools/font/Rfnt1Writer.h"

#include "engine/core/RByteWriter.h"

namespace qx::tools {

std::vector<uint8_t> Rfnt1Writer::write(const Font& font)
{
    const auto count = static_cast<uint16_t>(font.glyphs.size());
    RByteWriter out;
    out.bytes("FD", 2);
    out.u8(font.flags);
    out.fill(0, 5);
    // The table starts the data area; the records follow it.
    out.u32(0);
    // With 38 glyphs the records start at 76.
    out.u32(uint32_t{count} * 2);
    out.u32(0);
    out.u16(count);
    out.u16(font.recordSize);
    out.u16(font.cellWidth);
    out.u16(font.cellHeight);
    out.u16(font.cellsPerColumn);
    out.u16(0);
    for (const Glyph& g : font.glyphs)
        out.u16(g.character);
    for (const Glyph& g : font.glyphs) {
        out.i16(g.advance);
        // The test keeps the unsigned subtraction from wrapping when recordSize is below 2.
        out.fill(0, font.recordSize > 2 ? font.recordSize - 2u : 0u);
    }
    return out.buffer();
}

} // namespace qx::tools
