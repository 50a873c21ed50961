#pragma once

#include "engine/movie/YuvRowConverters.h"

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace movieWin32_libvpx::simd {

// The colour of 8 pixels from their zero-extended 16-bit samples, as 16-bit
// lanes already clamped to 0..255 by the caller's pack.
struct Rgb16 {
    __m128i b;
    __m128i g;
    __m128i r;
};

inline Rgb16 convert8(__m128i y16, __m128i u16, __m128i v16)
{
    const __m128i luma = _mm_mullo_epi16(_mm_sub_epi16(y16, _mm_set1_epi16(16)), _mm_set1_epi16(74));
    const __m128i cb = _mm_sub_epi16(u16, _mm_set1_epi16(128));
    const __m128i cr = _mm_sub_epi16(v16, _mm_set1_epi16(128));
    Rgb16 out;
    out.b = _mm_srai_epi16(_mm_adds_epi16(luma, _mm_mullo_epi16(cb, _mm_set1_epi16(127))), 6);
    out.g = _mm_srai_epi16(_mm_subs_epi16(_mm_subs_epi16(luma, _mm_mullo_epi16(cb, _mm_set1_epi16(25))),
                                          _mm_mullo_epi16(cr, _mm_set1_epi16(52))),
                           6);
    out.r = _mm_srai_epi16(_mm_adds_epi16(luma, _mm_mullo_epi16(cr, _mm_set1_epi16(102))), 6);
    return out;
}

// The 4 chroma bytes of a group of 8 pixels.
inline __m128i load4(const uint8_t* bytes)
{
    int32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return _mm_cvtsi32_si128(word);
}

// Stores 8 pixels whose first, second and third bytes are in the low 8
// bytes of c0, c1 and c2 (alpha 255), unaligned.
inline void store8(uint8_t* out, __m128i c0, __m128i c1, __m128i c2)
{
    const __m128i c01 = _mm_unpacklo_epi8(c0, c1);
    const __m128i c2a = _mm_unpacklo_epi8(c2, _mm_set1_epi8(-1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(c01, c2a));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi16(c01, c2a));
}

// A row in groups of 8 pixels by convertGroup (the processor form's load and
// widening), the tail by the scalar rule. Always inlined, so that each
// processor form compiles it with its own instruction set.
template <bool kRgba, class ConvertGroup>
__attribute__((always_inline)) inline void convertRow(ConvertGroup convertGroup, const uint8_t* y, const uint8_t* u,
                                                      const uint8_t* v, uint8_t* out, int32_t width)
{
    int32_t i = 0;
    for (; i + 8 <= width; i += 8) {
        const Rgb16 c = convertGroup(y + i, u + i / 2, v + i / 2);
        const __m128i b = _mm_packus_epi16(c.b, c.b);
        const __m128i g = _mm_packus_epi16(c.g, c.g);
        const __m128i r = _mm_packus_epi16(c.r, c.r);
        if constexpr (kRgba)
            store8(out + 4 * i, r, g, b);
        else
            store8(out + 4 * i, b, g, r);
    }
    if constexpr (kRgba)
        yuvPixelsToRgba(y, u, v, out, i, width);
    else
        yuvPixelsToBgra(y, u, v, out, i, width);
}

}
