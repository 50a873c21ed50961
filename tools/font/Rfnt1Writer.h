#pragma once
#include <cstdint>
#include <vector>

namespace qx::tools {

// Writes "FD" font files: the 32-byte header, then in the data area the
// sorted character table followed by the per-glyph records (advance first).
struct Rfnt1Writer {
    struct Glyph {
        uint16_t character = 0;
        int16_t advance = 0;
    };

    struct Font {
        uint8_t flags = 0;
        uint16_t cellWidth = 0;
        uint16_t cellHeight = 0;
        uint16_t cellsPerColumn = 1;
        // At least 2 (the advance); the rest of a record is zero.
        uint16_t recordSize = 2;
        // Written in this order: sorted, for a valid file.
        std::vector<Glyph> glyphs;
    };

    static std::vector<uint8_t> write(const Font& font);
};

} // namespace qx::tools
