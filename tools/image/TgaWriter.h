#pragma once
#include <cstdint>
#include <vector>

namespace qx::tools {

// Writes TGA files of image types 1 (colour-mapped), 2 (true colour),
// 3 (grey), 10 and 11 (run-length coded true colour and grey).
struct TgaWriter {
    struct Options {
        uint8_t imageType = 2;
        uint16_t width = 0;
        uint16_t height = 0;
        uint8_t pixelDepth = 24;          // bits a stored pixel (an index for type 1)
        bool topDown = false;             // descriptor bit 5
        std::vector<uint8_t> id;          // the image id field
        std::vector<uint8_t> colourMap;   // type 1: entries of colourMapEntryBits / 8 bytes
        uint8_t colourMapEntryBits = 24;
    };

    // pixels: height rows of width pixels, top row first, each pixel's
    // bytes as they go in the file (B, G, R[, A] or grey; little-endian
    // indices for type 1).
    static std::vector<uint8_t> write(const Options& options, const uint8_t* pixels);
};

} // namespace qx::tools
