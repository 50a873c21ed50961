/*
 * Derives an image's row pitch and byte size from its format and width, and finds a row's first
 * byte for either row order.
 */
#include "engine/render/RImageDesc.h"

#include "engine/render/RImageUtil.h"

int64_t RImageDesc::init(uint32_t fmt, int w, int h)
{
    data = nullptr;
    format = fmt;
    width = static_cast<uint16_t>(w);
    height = static_cast<uint16_t>(h);
    bitsPerPixel = static_cast<uint16_t>(RImageUtil::bitsPerPixel(fmt));
    // Partial bytes round up: 10 pixels at 1 bit take (10 + 7) / 8 = 2 bytes, 5 pixels at 4 bits
    // take 3.
    const int64_t pixels = width;
    switch (bitsPerPixel) {
    case 1: pitch = static_cast<int32_t>((pixels + 7) / 8); break;
    case 2: pitch = static_cast<int32_t>((pixels + 3) / 4); break;
    case 4: pitch = static_cast<int32_t>((pixels + 1) / 2); break;
    case 8: pitch = static_cast<int32_t>(pixels); break;
    case 16: pitch = static_cast<int32_t>(2 * pixels); break;
    case 24: pitch = static_cast<int32_t>(3 * pixels); break;
    case 32: pitch = static_cast<int32_t>(4 * pixels); break;
    default: pitch = 0; break;
    }
    return static_cast<int64_t>(pitch) * height;
}

uint8_t* RImageDesc::row(int y) const
{
    if (pitch >= 0)
        return data + static_cast<int64_t>(y) * pitch;
    // With height 4 and pitch -16, row 0 starts at byte 48 and row 3 at byte 0.
    return data + static_cast<int64_t>(height - 1 - y) * absPitch();
}
