#pragma once
#include <cstdint>
#include <vector>

namespace qx::tools {

// Writes BMP files with the 14-byte file header and an information header
// of 40 bytes or more, followed by the palette; bit-field masks sit at byte
// 54 (after a 40-byte header, inside the longer ones).
struct BmpWriter {
    enum class Compression : uint32_t { None = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

    struct Options {
        int32_t width = 0;
        int32_t height = 0;
        uint16_t bitsPerPixel = 24;
        Compression compression = Compression::None;
        bool topDown = false;          // negative height in the header
        std::vector<uint32_t> palette; // entries as words 0xAARRGGBB (bytes B, G, R, A)
        uint32_t paletteCount = 0;     // the header's count; 0 writes the palette's size
        uint32_t masks[3] = {0, 0, 0}; // red, green, blue for bit fields
        uint32_t alphaMask = 0;        // at byte 66, in headers of 56 bytes and more
        uint32_t infoSize = 40;        // information header bytes: 40, 52, 56, 108, 124
        std::vector<uint8_t> encoded;  // when set: the pixel data as is (hand-made RLE streams)
    };

    // pixels: height rows, top row first. 32 bits: 4 bytes a pixel as they
    // go in the file; 24: bytes B, G, R; 16: little-endian words; 8, 4 and
    // 1 bits: one palette index a byte. Rows are padded and, for RLE,
    // run-length coded here.
    static std::vector<uint8_t> write(const Options& options, const uint8_t* pixels);
};

} // namespace qx::tools
