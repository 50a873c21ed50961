#pragma once
#include <cstdint>

// How a Morton index of a (possibly non-square) rectangle splits: the low
// 2 x shift bits interleave both coordinates, the bits above belong to the
// longer side (taken with its extra mask and shifted down by shift).
struct RMortonMasks {
    uint32_t shift = 0;
    uint32_t lowMask = 0;
    uint32_t highMask = 0;
    uint32_t extraMaskX = 0;
    uint32_t extraMaskY = 0;
};
