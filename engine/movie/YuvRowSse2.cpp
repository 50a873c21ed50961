/*
 * Supplies the SSE2 step of the row conversion: it widens 8 luma samples and their chroma to
 * 16-bit lanes, which the shared row loop then converts, packs and stores.
 */
#include "engine/movie/YuvRowConverters.h"
#include "engine/movie/YuvRowSimd.h"

namespace movieWin32_libvpx {

namespace {

// Each chroma byte doubled, then zero-extended: the sample of a pixel pair.
simd::Rgb16 convertGroup(const uint8_t* y, const uint8_t* u, const uint8_t* v)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i y16 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(y)), zero);
    // Reads just the 4 chroma bytes that 8 pixels need, so the last full group does not read
    // beyond its samples.
    const __m128i u8 = simd::load4(u);
    const __m128i v8 = simd::load4(v);
    const __m128i u16 = _mm_unpacklo_epi8(_mm_unpacklo_epi8(u8, u8), zero);
    const __m128i v16 = _mm_unpacklo_epi8(_mm_unpacklo_epi8(v8, v8), zero);
    return simd::convert8(y16, u16, v16);
}

}

void yuvRowToBgraSse2(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* out, int32_t width)
{
    simd::convertRow<false>(convertGroup, y, u, v, out, width);
}

void yuvRowToRgbaSse2(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* out, int32_t width)
{
    simd::convertRow<true>(convertGroup, y, u, v, out, width);
}

}
