/*
 * Converts pixels of a 4:2:0 row to 8-bit colour one at a time, with the same results as the
 * vector code, so a row's tail matches its groups of 8. Both byte orders share one template, whose
 * parameters say where blue and red go.
 */
#include "engine/movie/YuvRowConverters.h"

#include <algorithm>

namespace movieWin32_libvpx {

namespace {

int16_t saturate16(int32_t value)
{
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

uint8_t toByte(int16_t value)
{
    return static_cast<uint8_t>(std::clamp(value >> 6, 0, 255));
}

// The SIMD forms' arithmetic, lane for lane: 16-bit products, saturating adds
// in this order, an arithmetic shift and an unsigned saturating pack.
template <int kFirst, int kLast>
void convertPixels(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* out, int32_t first,
                   int32_t width)
{
    for (int32_t i = first; i < width; ++i) {
        const int16_t luma = static_cast<int16_t>((y[i] - 16) * 74);
        // Pixels 6 and 7 both read chroma sample 3.
        const int16_t cb = static_cast<int16_t>(u[i / 2] - 128);
        const int16_t cr = static_cast<int16_t>(v[i / 2] - 128);
        // Saturation matters for bright, strongly blue pixels: luma 17686 plus 127 * 127 is 33815,
        // which would wrap negative in 16 bits. Held at 32767, it shifts to 511 and clamps to 255.
        const uint8_t b = toByte(saturate16(luma + 127 * cb));
        const uint8_t g = toByte(saturate16(saturate16(luma - 25 * cb) - 52 * cr));
        const uint8_t r = toByte(saturate16(luma + 102 * cr));
        uint8_t* pixel = out + 4 * i;
        pixel[kFirst] = b;
        pixel[1] = g;
        pixel[kLast] = r;
        pixel[3] = 255;
    }
}

}

void yuvPixelsToBgra(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* out, int32_t first,
                     int32_t width)
{
    convertPixels<0, 2>(y, u, v, out, first, width);
}

void yuvPixelsToRgba(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* out, int32_t first,
                     int32_t width)
{
    convertPixels<2, 0>(y, u, v, out, first, width);
}

}
