#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qx::tools {

// Writes RTEX texture files: a 32-byte header (unless dataOffset says
// otherwise) and the pixel image, raw or as an RZ block.
struct RtexWriter {
    struct Options {
        uint16_t width = 0;         // image size
        uint16_t height = 0;
        uint16_t textureWidth = 0;  // stored pixel image; 0: the image size
        uint16_t textureHeight = 0;
        uint32_t format = 0;        // pixel-format word
        int16_t pitch = 0;          // bytes per stored row
        bool packed = false;        // store the pixels as an RZ block
        uint32_t dataOffset = 32;   // where the pixel data starts
    };

    // pixels: textureHeight rows of |pitch| bytes, top row first.
    static std::vector<uint8_t> write(const Options& options, const uint8_t* pixels, size_t size);
    // An RZ block of the bytes (zlib at level 6).
    static std::vector<uint8_t> packRZ(const uint8_t* bytes, size_t size);
};

} // namespace qx::tools
