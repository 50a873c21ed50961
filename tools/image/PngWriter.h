#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qx::tools {

// Writes PNG files through libpng into memory.
struct PngWriter {
    struct Options {
        uint32_t width = 0;
        uint32_t height = 0;
        int colourType = 2; // 0 grey, 2 RGB, 3 paletted, 4 grey with alpha, 6 RGBA
        int bitDepth = 8;
        bool interlaced = false;
        std::vector<uint8_t> palette;       // PLTE: R, G, B per entry
        std::vector<uint8_t> alphas;        // tRNS of a paletted image
        bool transparentColour = false;     // tRNS of a grey or RGB image
        uint16_t transparent[3] = {0, 0, 0}; // grey in [0], or R, G, B
    };

    // rows: height rows of raw PNG samples, top row first (sub-byte samples
    // packed high bits first, 16-bit samples big-endian), rowBytes apart.
    static std::vector<uint8_t> write(const Options& options, const uint8_t* rows, size_t rowBytes);
};

} // namespace qx::tools
