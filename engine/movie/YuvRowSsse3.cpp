#include "engine/movie/YuvRowConverters.h"
#include "engine/movie/YuvRowSimd.h"

#include <tmmintrin.h>

// Only these functions use SSSE3; the caller picks them by the processor flag.
#define QX_SSSE3 __attribute__((target("ssse3")))

namespace movieWin32_libvpx {

namespace {

// One byte shuffle widens the luma, another doubles and widens the chroma.
QX_SSSE3 simd::Rgb16 convertGroup(const uint8_t* y, const uint8_t* u, const uint8_t* v)
{
    const __m128i widen = _mm_setr_epi8(0, -1, 1, -1, 2, -1, 3, -1, 4, -1, 5, -1, 6, -1, 7, -1);
    const __m128i pairs = _mm_setr_epi8(0, -1, 0, -1, 1, -1, 1, -1, 2, -1, 2, -1, 3, -1, 3, -1);
    const __m128i y16 = _mm_shuffle_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(y)), widen);
    const __m128i u16 = _mm_shuffle_epi8(simd::load4(u), pairs);
    const __m128i v16 = _mm_shuffle_epi8(simd::load4(v), pairs);
    return simd::convert8(y16, u16, v16);
}

}

QX_SSSE3 void yuvRowToBgraSsse3(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* out, int32_t width)
{
    simd::convertRow<false>(convertGroup, y, u, v, out, width);
}

QX_SSSE3 void yuvRowToRgbaSsse3(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* out, int32_t width)
{
    simd::convertRow<true>(convertGroup, y, u, v, out, width);
}

}
