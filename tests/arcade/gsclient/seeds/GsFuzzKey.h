#pragma once

#include <cstdint>
#include <vector>

namespace qx::test {

// The title key and key mask of the reply fuzz targets and their seeds.
inline std::vector<uint8_t> gsFuzzTitleKey() { return std::vector<uint8_t>(32, 0x3C); }
inline std::vector<uint8_t> gsFuzzKeyMask()
{
    std::vector<uint8_t> mask(32);
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = static_cast<uint8_t>(i);
    return mask;
}

}
