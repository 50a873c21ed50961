#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qx::tools {

// One small file of every kind and variant of image file the engine reads
// (RTEX raw, packed and DXT at the least pitch; BMP 24, 32, bit fields,
// 16, 8, 4, RLE8, RLE4, longer headers, other 32-bit masks and runs past
// the row's end; TGA 1, 2, 3, 10, 11; PNG grey, RGB, RGBA interlaced,
// paletted), named by file name: the fuzz seeds and the tests' sweep over
// damaged files.
struct ImageSamples {
    static std::vector<std::pair<std::string, std::vector<uint8_t>>> all();
};

} // namespace qx::tools
