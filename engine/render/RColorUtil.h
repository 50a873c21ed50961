#pragma once

#include <cstdint>

#include "engine/core/RVector4.h"

// Colour arithmetic on four floats (R, G, B, A).
class RColorUtil {
public:
    // A packed 0xRRGGBBAA word, each byte divided by 255.
    static RVector4 toFloat4(uint32_t packed);
    // Each component into [min(a, b), max(a, b)], whichever order the bounds come in.
    static RVector4& clamp(RVector4& c, float a, float b);
    static RVector4& multiply(RVector4& c, const RVector4& other);
    static RVector4 product(const RVector4& c, const RVector4& other);
    static RVector4& add(RVector4& c, const RVector4& other);
    static RVector4 sum(const RVector4& c, const RVector4& other);
};
