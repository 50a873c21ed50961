/*
 * Does colour arithmetic component by component; the in-place forms return their first argument so
 * that calls can be chained.
 */
#include "engine/render/RColorUtil.h"

#include <algorithm>

RVector4 RColorUtil::toFloat4(uint32_t packed)
{
    // 0xFF800000 gives 1.0, about 0.502, 0 and 0.
    auto byte = [packed](int shift) { return static_cast<float>((packed >> shift) & 0xFFu) / 255.0f; };
    return {byte(24), byte(16), byte(8), byte(0)};
}

RVector4& RColorUtil::clamp(RVector4& c, float a, float b)
{
    // std::clamp is undefined when the lower bound exceeds the upper, so the bounds are sorted
    // first.
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    c.set(std::clamp(c.x, lo, hi), std::clamp(c.y, lo, hi), std::clamp(c.z, lo, hi), std::clamp(c.w, lo, hi));
    return c;
}

RVector4& RColorUtil::multiply(RVector4& c, const RVector4& other)
{
    // The product is complete before it is stored, so both arguments may be the same colour.
    c = product(c, other);
    return c;
}

RVector4 RColorUtil::product(const RVector4& c, const RVector4& other)
{
    return {c.x * other.x, c.y * other.y, c.z * other.z, c.w * other.w};
}

RVector4& RColorUtil::add(RVector4& c, const RVector4& other)
{
    c = sum(c, other);
    return c;
}

RVector4 RColorUtil::sum(const RVector4& c, const RVector4& other)
{
    return {c.x + other.x, c.y + other.y, c.z + other.z, c.w + other.w};
}
