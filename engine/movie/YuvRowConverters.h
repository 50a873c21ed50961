#pragma once

#include <cstdint>

namespace movieWin32_libvpx {

// One row of BT.601 limited-range 4:2:0 YUV to 8-bit colour in 6-bit fixed
// point: each pair of pixels shares one U and one V sample, alpha is 255.
// Bgra forms store B, G, R, A per pixel, Rgba forms R, G, B, A. The SIMD
// forms work on groups of 8 pixels and finish a row's tail with the scalar
// rule, so any width converts exactly width pixels; out needs no alignment.
using YuvRowConverter = void (*)(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* out,
                                 int32_t width);

void yuvRowToBgraSse2(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* out, int32_t width);
void yuvRowToRgbaSse2(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* out, int32_t width);
void yuvRowToBgraSsse3(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* out, int32_t width);
void yuvRowToRgbaSsse3(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* out, int32_t width);

// The scalar rule for pixels [first, width) of a row.
void yuvPixelsToBgra(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* out, int32_t first,
                     int32_t width);
void yuvPixelsToRgba(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* out, int32_t first,
                     int32_t width);

}
