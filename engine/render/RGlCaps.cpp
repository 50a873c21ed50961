/*
 * Reads version numbers out of GL's strings into shared fields, derives capability flags from
 * them, and fits a queried texture size into 16 bits.
 */
#include "engine/render/RGlCaps.h"

#include <algorithm>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

float RGlCaps::parseVersion(const char* text)
{
    if (!text)
        return 0.0f;
    const char* p = text;
    while (*p && !isDigit(*p))
        ++p;
    if (!*p)
        return 0.0f;
    const int major = *p - '0';
    while (isDigit(*p))
        ++p;
    while (*p && !isDigit(*p))
        ++p;
    // Text that ends after the major number, such as "3", gets minor 0 and reads as 3.0.
    const int minor = *p ? *p - '0' : 0;
    return static_cast<float>(major) + static_cast<float>(minor) / 10.0f;
}

void RGlCaps::setVersions(const char* glVersionText, const char* glslVersionText)
{
    glVersion = parseVersion(glVersionText);
    glslVersion = parseVersion(glslVersionText);
    // 1.5 and 2.0 are exact as floats, so a version equal to the limit passes.
    hasGl15 = glVersion >= 1.5f;
    hasGl20 = glVersion >= 2.0f;
}

uint16_t RGlCaps::textureSizeFrom(int32_t queried)
{
    if (queried < 0)
        return 16384;
    // A size past the 16-bit field keeps its largest value, not a wrapped one.
    return static_cast<uint16_t>(std::min<int32_t>(queried, 0xFFFF));
}
