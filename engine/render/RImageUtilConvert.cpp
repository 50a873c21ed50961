#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include <immintrin.h>

#include "engine/render/RImageUtil.h"

// The conversion routines, one per supported pair of base codes. Each reads
// a pixel of its source code into 8-bit channels and writes it in the
// destination code; the channel rules (reductions, luminance, alpha-only
// pixels) live in the two codec templates below.

namespace {

enum class Kind { Colour, Luminance, Alpha };

struct Pixel {
    uint8_t r, g, b, a;
};

uint8_t expand4(uint32_t nibble) { return static_cast<uint8_t>((nibble & 0xF) * 17); }
uint8_t shift4(uint32_t nibble) { return static_cast<uint8_t>((nibble & 0xF) << 4); }
uint32_t load16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8); }
void store16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
uint8_t luminance(const Pixel& p)
{
    return static_cast<uint8_t>(0.299f * static_cast<float>(p.r) + 0.587f * static_cast<float>(p.g)
                                + 0.114f * static_cast<float>(p.b));
}

template <uint32_t Code>
struct Codec;

template <> struct Codec<1> {
    static constexpr int bytes = 4; static constexpr Kind kind = Kind::Colour;
    static Pixel read(const uint8_t* s) { return {s[2], s[1], s[0], s[3]}; }
};
template <> struct Codec<2> {
    static constexpr int bytes = 4; static constexpr Kind kind = Kind::Colour;
    static Pixel read(const uint8_t* s) { return {s[0], s[1], s[2], s[3]}; }
};
template <> struct Codec<3> {
    static constexpr int bytes = 4; static constexpr Kind kind = Kind::Colour;
    static Pixel read(const uint8_t* s) { return {s[1], s[2], s[3], s[0]}; }
};
template <> struct Codec<4> {
    static constexpr int bytes = 4; static constexpr Kind kind = Kind::Colour;
    static Pixel read(const uint8_t* s) { return {s[3], s[2], s[1], s[0]}; }
};
// 4444 words: the nibble positions of R, G, B, A from bit 0 up.
template <> struct Codec<10> {
    static constexpr int bytes = 2; static constexpr Kind kind = Kind::Colour;
    static Pixel read(const uint8_t* s)
    {
        const uint32_t w = load16(s);
        return {expand4(w), expand4(w >> 4), expand4(w >> 8), expand4(w >> 12)};
    }
};
template <> struct Codec<11> {
    static constexpr int bytes = 2; static constexpr Kind kind = Kind::Colour;
    static Pixel read(const uint8_t* s)
    {
        const uint32_t w = load16(s);
        return {expand4(w >> 8), expand4(w >> 4), expand4(w), expand4(w >> 12)};
    }
};
template <> struct Codec<12> {
    static constexpr int bytes = 2; static constexpr Kind kind = Kind::Colour;
    static Pixel read(const uint8_t* s)
    {
        const uint32_t w = load16(s);
        return {expand4(w >> 4), expand4(w >> 8), expand4(w >> 12), expand4(w)};
    }
};
template <> struct Codec<13> {
    static constexpr int bytes = 2; static constexpr Kind kind = Kind::Colour;
    static Pixel read(const uint8_t* s)
    {
        const uint32_t w = load16(s);
        return {expand4(w >> 12), expand4(w >> 8), expand4(w >> 4), expand4(w)};
    }
};
template <> struct Codec<20> {
    static constexpr int bytes = 3; static constexpr Kind kind = Kind::Colour;
    static Pixel read(const uint8_t* s) { return {s[0], s[1], s[2], 255}; }
};
template <> struct Codec<21> {
    static constexpr int bytes = 3; static constexpr Kind kind = Kind::Colour;
    static Pixel read(const uint8_t* s) { return {s[2], s[1], s[0], 255}; }
};
// 565 only converts to 565, so a plain shift up is exact on the way back.
uint8_t field5(uint32_t w, int at) { return static_cast<uint8_t>(((w >> at) & 0x1F) << 3); }
uint8_t field6(uint32_t w, int at) { return static_cast<uint8_t>(((w >> at) & 0x3F) << 2); }
template <> struct Codec<30> {
    static constexpr int bytes = 2; static constexpr Kind kind = Kind::Colour;
    static Pixel read(const uint8_t* s) { const uint32_t w = load16(s); return {field5(w, 0), field6(w, 5), field5(w, 11), 255}; }
};
template <> struct Codec<31> {
    static constexpr int bytes = 2; static constexpr Kind kind = Kind::Colour;
    static Pixel read(const uint8_t* s) { const uint32_t w = load16(s); return {field5(w, 11), field6(w, 5), field5(w, 0), 255}; }
};
template <> struct Codec<40> {
    static constexpr int bytes = 1; static constexpr Kind kind = Kind::Luminance;
    static Pixel read(const uint8_t* s) { return {s[0], s[0], s[0], 255}; }
};
template <> struct Codec<50> {
    static constexpr int bytes = 2; static constexpr Kind kind = Kind::Luminance;
    static Pixel read(const uint8_t* s) { return {s[0], s[0], s[0], s[1]}; }
};
template <> struct Codec<51> {
    static constexpr int bytes = 2; static constexpr Kind kind = Kind::Luminance;
    static Pixel read(const uint8_t* s) { return {s[1], s[1], s[1], s[0]}; }
};
template <> struct Codec<52> {
    static constexpr int bytes = 1; static constexpr Kind kind = Kind::Luminance;
    static Pixel read(const uint8_t* s) { const uint8_t l = shift4(s[0] >> 4); return {l, l, l, shift4(s[0])}; }
};
template <> struct Codec<53> {
    static constexpr int bytes = 1; static constexpr Kind kind = Kind::Luminance;
    static Pixel read(const uint8_t* s) { const uint8_t l = shift4(s[0]); return {l, l, l, shift4(s[0] >> 4)}; }
};
template <> struct Codec<60> {
    static constexpr int bytes = 1; static constexpr Kind kind = Kind::Alpha;
    static Pixel read(const uint8_t* s) { return {255, 255, 255, s[0]}; }
};

// Four bytes, c0 at the lowest address: in one 32-bit store, or byte by byte.
template <bool WordStore>
void store4(uint8_t* p, uint8_t c0, uint8_t c1, uint8_t c2, uint8_t c3)
{
    if constexpr (WordStore) {
        static_assert(std::endian::native == std::endian::little);
        const uint32_t w = c0 | (static_cast<uint32_t>(c1) << 8) | (static_cast<uint32_t>(c2) << 16)
            | (static_cast<uint32_t>(c3) << 24);
        std::memcpy(p, &w, 4);
    } else {
        p[0] = c0;
        p[1] = c1;
        p[2] = c2;
        p[3] = c3;
    }
}

// Writes p in code Dst; SrcKind says whether p came from luminance or
// alpha-only pixels; WordStore, whether a 32-bit pixel goes out in one store.
template <uint32_t Dst, Kind SrcKind, bool WordStore>
void write(uint8_t* d, Pixel p)
{
    if constexpr (SrcKind == Kind::Alpha && (Dst == 20 || Dst == 21))
        p.r = p.g = p.b = p.a;
    constexpr bool toLuminance = Dst == 40 || Dst == 50 || Dst == 51 || Dst == 52 || Dst == 53;
    uint8_t l = 0;
    if constexpr (toLuminance)
        l = SrcKind == Kind::Luminance ? p.r : luminance(p);
    if constexpr (Dst == 1) store4<WordStore>(d, p.b, p.g, p.r, p.a);
    else if constexpr (Dst == 2) store4<WordStore>(d, p.r, p.g, p.b, p.a);
    else if constexpr (Dst == 3) store4<WordStore>(d, p.a, p.r, p.g, p.b);
    else if constexpr (Dst == 4) store4<WordStore>(d, p.a, p.b, p.g, p.r);
    else if constexpr (Dst == 10) RImageUtil::packRGBA4444(d, p.r, p.g, p.b, p.a);
    else if constexpr (Dst == 11) RImageUtil::packRGBA4444(d, p.b, p.g, p.r, p.a);
    else if constexpr (Dst == 12) RImageUtil::packRGBA4444(d, p.a, p.r, p.g, p.b);
    else if constexpr (Dst == 13) RImageUtil::packRGBA4444(d, p.a, p.b, p.g, p.r);
    else if constexpr (Dst == 20) { d[0] = p.r; d[1] = p.g; d[2] = p.b; }
    else if constexpr (Dst == 21) { d[0] = p.b; d[1] = p.g; d[2] = p.r; }
    else if constexpr (Dst == 30) store16(d, (p.r >> 3) | ((p.g >> 2) << 5) | ((p.b >> 3) << 11));
    else if constexpr (Dst == 31) store16(d, (p.b >> 3) | ((p.g >> 2) << 5) | ((p.r >> 3) << 11));
    else if constexpr (Dst == 40) d[0] = l;
    else if constexpr (Dst == 50) { d[0] = l; d[1] = p.a; }
    else if constexpr (Dst == 51) { d[0] = p.a; d[1] = l; }
    else if constexpr (Dst == 52) d[0] = static_cast<uint8_t>((l & 0xF0) | (p.a >> 4));
    else if constexpr (Dst == 53) d[0] = static_cast<uint8_t>((p.a & 0xF0) | (l >> 4));
    else if constexpr (Dst == 60) d[0] = p.a;
    else static_assert(Dst == 0, "no writer for this code");
}

template <uint32_t Dst, uint32_t Src>
void convert(uint8_t* dst, const uint8_t* src, int width, int height, int32_t dstPitch, int32_t srcPitch)
{
    constexpr int dstBytes = Codec<Dst>::bytes;
    constexpr int srcBytes = Codec<Src>::bytes;
    // From 8- and 24-bit pixels to 32-bit ones the compilers leave four byte
    // stores, most of the cost, so the pixel goes out in one word store.
    // From 16 and 32 bits they vectorise the byte stores, and a word would
    // stop that.
    constexpr bool wordStore = dstBytes == 4 && (srcBytes == 1 || srcBytes == 3);
    for (int y = 0; y < height; ++y) {
        uint8_t* d = dst;
        const uint8_t* s = src;
        for (int x = 0; x < width; ++x, d += dstBytes, s += srcBytes)
            write<Dst, Codec<Src>::kind, wordStore>(d, Codec<Src>::read(s));
        dst += dstPitch;
        src += srcPitch;
    }
}

// Byte positions of R, G, B and A (-1: none) in a pixel of a code.
struct ByteOrder {
    int r, g, b, a;
};
constexpr ByteOrder byteOrder(uint32_t code)
{
    switch (code) {
    case 1: return {2, 1, 0, 3};
    case 2: return {0, 1, 2, 3};
    case 3: return {1, 2, 3, 0};
    case 4: return {3, 2, 1, 0};
    case 20: return {0, 1, 2, -1};
    default: return {2, 1, 0, -1}; // 21
    }
}

// The byte shuffle of four 24-bit pixels, starting at byte `first` of a
// 16-byte load, into four 32-bit ones (0x80 clears the alpha bytes), and
// the alpha bytes that are then set.
struct Shuffle24To32 {
    alignas(16) uint8_t lead[16];  // pixels at bytes 0 to 11 of the load
    alignas(16) uint8_t trail[16]; // pixels at bytes 4 to 15
    alignas(16) uint8_t alpha[16];
};
template <uint32_t Dst, uint32_t Src>
constexpr Shuffle24To32 shuffle24To32()
{
    Shuffle24To32 m{};
    const ByteOrder d = byteOrder(Dst);
    const ByteOrder s = byteOrder(Src);
    for (int p = 0; p < 4; ++p) {
        for (int o = 0; o < 4; ++o) {
            const int from = o == d.r ? s.r : o == d.g ? s.g : o == d.b ? s.b : -1;
            m.lead[4 * p + o] = static_cast<uint8_t>(from < 0 ? 0x80 : 3 * p + from);
            m.trail[4 * p + o] = static_cast<uint8_t>(from < 0 ? 0x80 : 4 + 3 * p + from);
            m.alpha[4 * p + o] = from < 0 ? 0xFF : 0;
        }
    }
    return m;
}

// 24-bit to 32-bit pixels sixteen at a time with byte shuffles (SSSE3); the
// rest of each row goes through the plain routine. The four loads of a group
// stay inside its 48 source bytes.
template <uint32_t Dst, uint32_t Src>
__attribute__((target("ssse3"))) void convert24To32(uint8_t* dst, const uint8_t* src, int width, int height,
                                                    int32_t dstPitch, int32_t srcPitch)
{
    static constexpr Shuffle24To32 m = shuffle24To32<Dst, Src>();
    const __m128i lead = _mm_load_si128(reinterpret_cast<const __m128i*>(m.lead));
    const __m128i trail = _mm_load_si128(reinterpret_cast<const __m128i*>(m.trail));
    const __m128i alpha = _mm_load_si128(reinterpret_cast<const __m128i*>(m.alpha));
    const auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    const auto store = [](uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
    for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch) {
        int x = 0;
        for (; x + 16 <= width; x += 16) {
            const uint8_t* s = src + 3 * x;
            uint8_t* d = dst + 4 * x;
            store(d, _mm_or_si128(_mm_shuffle_epi8(load(s), lead), alpha));
            store(d + 16, _mm_or_si128(_mm_shuffle_epi8(load(s + 12), lead), alpha));
            store(d + 32, _mm_or_si128(_mm_shuffle_epi8(load(s + 24), lead), alpha));
            store(d + 48, _mm_or_si128(_mm_shuffle_epi8(load(s + 32), trail), alpha));
        }
        if (x < width)
            convert<Dst, Src>(dst + 4 * x, src + 3 * x, width - x, 1, dstPitch, srcPitch);
    }
}

// Nibble positions of R, G, B and A from bit 0 up in a 4444 word: where a
// 4444 code reads its channels and where it writes them.
constexpr ByteOrder nibbleOrder(uint32_t code)
{
    switch (code) {
    case 10: return {0, 1, 2, 3};
    case 11: return {2, 1, 0, 3};
    case 12: return {1, 2, 3, 0};
    default: return {3, 2, 1, 0}; // 13
    }
}

// The byte shuffle of four four-channel pixels that moves each channel from
// its place in `from` to its place in `to`.
struct Shuffle32 {
    alignas(16) uint8_t at[16];
};
constexpr Shuffle32 shuffle32(ByteOrder to, ByteOrder from)
{
    Shuffle32 m{};
    for (int p = 0; p < 4; ++p)
        for (int o = 0; o < 4; ++o)
            m.at[4 * p + o] = static_cast<uint8_t>(
                4 * p + (o == to.r ? from.r : o == to.g ? from.g : o == to.b ? from.b : from.a));
    return m;
}

__attribute__((target("ssse3"))) __m128i shuffled(const uint8_t* p, __m128i order)
{
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), order);
}

void store128(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// The routines below convert a run of whole groups with SSSE3 and hand the
// rest of each row to the plain routine.

// 32-bit pixels to another byte order, four at a time.
template <uint32_t Dst, uint32_t Src>
__attribute__((target("ssse3"))) void swizzle32(uint8_t* dst, const uint8_t* src, int width, int height,
                                                int32_t dstPitch, int32_t srcPitch)
{
    static constexpr Shuffle32 m = shuffle32(byteOrder(Dst), byteOrder(Src));
    const __m128i order = _mm_load_si128(reinterpret_cast<const __m128i*>(m.at));
    for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch) {
        int x = 0;
        for (; x + 4 <= width; x += 4)
            store128(dst + 4 * x, shuffled(src + 4 * x, order));
        if (x < width)
            convert<Dst, Src>(dst + 4 * x, src + 4 * x, width - x, 1, dstPitch, srcPitch);
    }
}

// 32-bit pixels to 4444 words, eight at a time: the shuffle puts the
// channels in nibble order, then each 16-bit lane of two channels becomes
// the byte of their top nibbles.
template <uint32_t Dst, uint32_t Src>
__attribute__((target("ssse3"))) void to4444(uint8_t* dst, const uint8_t* src, int width, int height,
                                             int32_t dstPitch, int32_t srcPitch)
{
    static constexpr Shuffle32 m = shuffle32(nibbleOrder(Dst), byteOrder(Src));
    const __m128i order = _mm_load_si128(reinterpret_cast<const __m128i*>(m.at));
    const auto pair = [](__m128i v) {
        return _mm_or_si128(_mm_and_si128(_mm_srli_epi16(v, 8), _mm_set1_epi16(0xF0)),
                            _mm_and_si128(_mm_srli_epi16(v, 4), _mm_set1_epi16(0x0F)));
    };
    for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch) {
        int x = 0;
        for (; x + 8 <= width; x += 8) {
            const uint8_t* s = src + 4 * x;
            store128(dst + 2 * x, _mm_packus_epi16(pair(shuffled(s, order)), pair(shuffled(s + 16, order))));
        }
        if (x < width)
            convert<Dst, Src>(dst + 2 * x, src + 4 * x, width - x, 1, dstPitch, srcPitch);
    }
}

// 32-bit pixels to 565 words, eight at a time: the shuffle puts the three
// fields' channels in bytes 0 to 2, the masks and shifts build each word in
// its 32-bit lane, and a signed pack of the sign-extended words keeps them.
template <uint32_t Dst, uint32_t Src>
__attribute__((target("ssse3"))) void to565(uint8_t* dst, const uint8_t* src, int width, int height,
                                            int32_t dstPitch, int32_t srcPitch)
{
    static constexpr Shuffle32 m = shuffle32(byteOrder(Dst == 30 ? 2 : 1), byteOrder(Src));
    const __m128i order = _mm_load_si128(reinterpret_cast<const __m128i*>(m.at));
    const auto words = [](__m128i v) {
        const __m128i w = _mm_or_si128(
            _mm_or_si128(_mm_srli_epi32(_mm_and_si128(v, _mm_set1_epi32(0xF8)), 3),
                         _mm_srli_epi32(_mm_and_si128(v, _mm_set1_epi32(0xFC00)), 5)),
            _mm_srli_epi32(_mm_and_si128(v, _mm_set1_epi32(0xF80000)), 8));
        return _mm_srai_epi32(_mm_slli_epi32(w, 16), 16);
    };
    for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch) {
        int x = 0;
        for (; x + 8 <= width; x += 8) {
            const uint8_t* s = src + 4 * x;
            store128(dst + 2 * x, _mm_packs_epi32(words(shuffled(s, order)), words(shuffled(s + 16, order))));
        }
        if (x < width)
            convert<Dst, Src>(dst + 2 * x, src + 4 * x, width - x, 1, dstPitch, srcPitch);
    }
}

// The same two packings in eight lanes (AVX2), sixteen pixels at a time;
// AVX2 has the unsigned pack of 32-bit lanes, so the 565 words need no sign
// extension. The shuffles and packs work within 128-bit halves, so a final
// permute puts the two halves' words in order; the rest of each row goes
// through the SSSE3 routine.
__attribute__((target("avx2"))) __m256i shuffled(const uint8_t* p, __m256i order)
{
    return _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), order);
}

__attribute__((target("avx2"))) __m256i pair4444(__m256i v)
{
    return _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(v, 8), _mm256_set1_epi16(0xF0)),
                           _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi16(0x0F)));
}

// The word shifted up by three: one multiply-add puts the first field's
// top five bits at bit 3 and the third's at bit 14, the second's six land
// at bit 8 between them.
__attribute__((target("avx2"))) __m256i words565(__m256i v)
{
    const __m256i outer = _mm256_madd_epi16(_mm256_and_si256(v, _mm256_set1_epi32(0x00F800F8)),
                                            _mm256_set1_epi32(0x08000001));
    const __m256i middle = _mm256_srli_epi32(_mm256_and_si256(v, _mm256_set1_epi32(0xFC00)), 2);
    return _mm256_srli_epi32(_mm256_or_si256(outer, middle), 3);
}

template <uint32_t Dst, uint32_t Src>
__attribute__((target("avx2"))) void to16Wide(uint8_t* dst, const uint8_t* src, int width, int height,
                                              int32_t dstPitch, int32_t srcPitch)
{
    constexpr bool is4444 = Dst >= 10 && Dst <= 13;
    static constexpr Shuffle32 m = shuffle32(is4444 ? nibbleOrder(Dst) : byteOrder(Dst == 30 ? 2 : 1), byteOrder(Src));
    const __m256i order = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(m.at)));
    for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch) {
        int x = 0;
        for (; x + 16 <= width; x += 16) {
            const __m256i a = shuffled(src + 4 * x, order);
            const __m256i b = shuffled(src + 4 * x + 32, order);
            const __m256i packed = is4444 ? _mm256_packus_epi16(pair4444(a), pair4444(b))
                                          : _mm256_packus_epi32(words565(a), words565(b));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 2 * x), _mm256_permute4x64_epi64(packed, 0xD8));
        }
        if (x < width) {
            if constexpr (is4444)
                to4444<Dst, Src>(dst + 2 * x, src + 4 * x, width - x, 1, dstPitch, srcPitch);
            else
                to565<Dst, Src>(dst + 2 * x, src + 4 * x, width - x, 1, dstPitch, srcPitch);
        }
    }
}

__attribute__((target("ssse3"))) __m128i widened(__m128i nibbles, __m128i order)
{
    return _mm_shuffle_epi8(_mm_or_si128(nibbles, _mm_slli_epi16(nibbles, 4)), order);
}

// 4444 words to 32-bit pixels, eight at a time: the nibbles are spread to
// bytes in their order from bit 0 up, widened by n * 17 (n | n << 4), and
// shuffled into the destination's byte order.
template <uint32_t Dst, uint32_t Src>
__attribute__((target("ssse3"))) void from4444(uint8_t* dst, const uint8_t* src, int width, int height,
                                               int32_t dstPitch, int32_t srcPitch)
{
    static constexpr Shuffle32 m = shuffle32(byteOrder(Dst), nibbleOrder(Src));
    const __m128i order = _mm_load_si128(reinterpret_cast<const __m128i*>(m.at));
    const __m128i low = _mm_set1_epi8(0x0F);
    for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch) {
        int x = 0;
        for (; x + 8 <= width; x += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * x));
            const __m128i lo = _mm_and_si128(v, low);
            const __m128i hi = _mm_and_si128(_mm_srli_epi16(v, 4), low);
            store128(dst + 4 * x, widened(_mm_unpacklo_epi8(lo, hi), order));
            store128(dst + 4 * x + 16, widened(_mm_unpackhi_epi8(lo, hi), order));
        }
        if (x < width)
            convert<Dst, Src>(dst + 4 * x, src + 2 * x, width - x, 1, dstPitch, srcPitch);
    }
}

// The luminance routines convert a channel below the top byte where it
// stands and scale its weight down by the same power of two: the products
// are the scalar rule's to the bit, without the shifts.
constexpr float weightAt(float weight, int at)
{
    return at == 3 ? weight : weight / static_cast<float>(1u << (8 * at));
}

template <int At>
__m128 channelInPlace(__m128i v)
{
    if constexpr (At == 3)
        return _mm_cvtepi32_ps(_mm_srli_epi32(v, 24));
    else
        return _mm_cvtepi32_ps(_mm_and_si128(v, _mm_set1_epi32(0xFF << (8 * At))));
}

// Luminance of 32-bit pixels sixteen at a time in single-precision lanes,
// with the products summed in the scalar rule's order (SSE2); the rest of
// each row goes through the plain routine.
template <uint32_t Src>
void luminance32(uint8_t* dst, const uint8_t* src, int width, int height, int32_t dstPitch, int32_t srcPitch)
{
    constexpr ByteOrder s = byteOrder(Src);
    const __m128 cr = _mm_set1_ps(weightAt(0.299f, s.r)), cg = _mm_set1_ps(weightAt(0.587f, s.g)),
                 cb = _mm_set1_ps(weightAt(0.114f, s.b));
    const auto four = [&](const uint8_t* p) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128 sum = _mm_add_ps(
            _mm_add_ps(_mm_mul_ps(cr, channelInPlace<s.r>(v)), _mm_mul_ps(cg, channelInPlace<s.g>(v))),
            _mm_mul_ps(cb, channelInPlace<s.b>(v)));
        return _mm_cvttps_epi32(sum);
    };
    for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch) {
        int x = 0;
        for (; x + 16 <= width; x += 16) {
            const uint8_t* p = src + 4 * x;
            const __m128i lo = _mm_packs_epi32(four(p), four(p + 16));
            const __m128i hi = _mm_packs_epi32(four(p + 32), four(p + 48));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_packus_epi16(lo, hi));
        }
        if (x < width)
            convert<40, Src>(dst + x, src + 4 * x, width - x, 1, dstPitch, srcPitch);
    }
}

// The same in eight lanes (AVX2), thirty-two pixels at a time. The packs
// work within 128-bit halves, so a final permute puts the bytes in order.
template <int At>
__attribute__((target("avx2"))) __m256 channelInPlace(__m256i v)
{
    if constexpr (At == 3)
        return _mm256_cvtepi32_ps(_mm256_srli_epi32(v, 24));
    else
        return _mm256_cvtepi32_ps(_mm256_and_si256(v, _mm256_set1_epi32(0xFF << (8 * At))));
}

template <uint32_t Src>
__attribute__((target("avx2"))) __m256i luminance8(const uint8_t* p)
{
    constexpr ByteOrder s = byteOrder(Src);
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256 r = channelInPlace<s.r>(v);
    const __m256 g = channelInPlace<s.g>(v);
    const __m256 b = channelInPlace<s.b>(v);
    const __m256 sum = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(weightAt(0.299f, s.r)), r),
                                                   _mm256_mul_ps(_mm256_set1_ps(weightAt(0.587f, s.g)), g)),
                                     _mm256_mul_ps(_mm256_set1_ps(weightAt(0.114f, s.b)), b));
    return _mm256_cvttps_epi32(sum);
}

template <uint32_t Src>
__attribute__((target("avx2"))) void luminance32Wide(uint8_t* dst, const uint8_t* src, int width, int height,
                                                     int32_t dstPitch, int32_t srcPitch)
{
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch) {
        int x = 0;
        for (; x + 32 <= width; x += 32) {
            const uint8_t* p = src + 4 * x;
            const __m256i lo = _mm256_packs_epi32(luminance8<Src>(p), luminance8<Src>(p + 32));
            const __m256i hi = _mm256_packs_epi32(luminance8<Src>(p + 64), luminance8<Src>(p + 96));
            const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(lo, hi), order);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), bytes);
        }
        if (x < width)
            luminance32<Src>(dst + x, src + 4 * x, width - x, 1, dstPitch, srcPitch);
    }
}

template <uint32_t Bytes>
void copyPixels(uint8_t* dst, const uint8_t* src, int width, int height, int32_t dstPitch, int32_t srcPitch)
{
    RImageUtil::copyRows(dst, src, height, dstPitch, srcPitch, static_cast<uint32_t>(width) * Bytes);
}

struct Entry {
    uint32_t dst;
    uint32_t src;
    RImageUtil::Converter fn;
};

template <uint32_t Dst, uint32_t Src>
constexpr RImageUtil::Converter pick()
{
    if constexpr (Dst == Src)
        return &copyPixels<Codec<Src>::bytes>;
    else if constexpr (Dst == 40 && Src >= 1 && Src <= 4)
        return &luminance32<Src>;
    else
        return &convert<Dst, Src>;
}

template <uint32_t Src, uint32_t... Dsts>
constexpr std::array<Entry, sizeof...(Dsts)> row(std::integer_sequence<uint32_t, Dsts...>)
{
    return {Entry{Dsts, Src, pick<Dsts, Src>()}...};
}

template <size_t... N>
constexpr auto join(const std::array<Entry, N>&... parts)
{
    std::array<Entry, (N + ...)> all{};
    size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), all.begin() + at), at += N), ...);
    return all;
}

template <uint32_t... C>
using Codes = std::integer_sequence<uint32_t, C...>;
using From8888 = Codes<1, 2, 3, 4, 10, 11, 12, 13, 20, 21, 30, 31, 40, 50, 51, 52, 53, 60>;
using From4444 = Codes<10, 11, 12, 13>;
using From888 = Codes<1, 2, 3, 4, 10, 11, 12, 13, 20, 21, 30, 31, 40>;
using From565 = Codes<30, 31>;
using FromL = Codes<1, 2, 3, 4, 20, 21, 40>;
using FromLA = Codes<1, 2, 3, 4, 20, 21, 50, 51, 52, 53>;
using FromA = Codes<1, 2, 3, 4, 20, 21, 60>;

const auto kConverters = join(
    row<1>(From8888{}), row<2>(From8888{}), row<3>(From8888{}), row<4>(From8888{}),
    row<10>(From4444{}), row<11>(From4444{}), row<12>(From4444{}), row<13>(Codes<1, 2, 3, 4, 10, 11, 12, 13>{}),
    row<20>(From888{}), row<21>(From888{}), row<30>(From565{}), row<31>(From565{}), row<40>(FromL{}),
    row<50>(FromLA{}), row<51>(FromLA{}), row<52>(FromLA{}), row<53>(FromLA{}), row<60>(FromA{}),
    std::array<Entry, 3>{Entry{100, 100, &copyPixels<1>}, Entry{120, 120, &copyPixels<1>},
                         Entry{121, 121, &copyPixels<1>}});

template <uint32_t Dst, uint32_t Src>
constexpr RImageUtil::Converter pickShuffle()
{
    if constexpr (Dst == Src)
        return &copyPixels<Codec<Src>::bytes>;
    else if constexpr (Src == 20 || Src == 21)
        return &convert24To32<Dst, Src>;
    else if constexpr (Src == 13)
        return &from4444<Dst, Src>;
    else if constexpr (Dst >= 10 && Dst <= 13)
        return &to4444<Dst, Src>;
    else if constexpr (Dst == 30 || Dst == 31)
        return &to565<Dst, Src>;
    else
        return &swizzle32<Dst, Src>;
}

template <uint32_t Src, uint32_t... Dsts>
constexpr std::array<Entry, sizeof...(Dsts)> shuffleRow(std::integer_sequence<uint32_t, Dsts...>)
{
    return {Entry{Dsts, Src, pickShuffle<Dsts, Src>()}...};
}

using To32 = Codes<1, 2, 3, 4>;
using From32Shuffled = Codes<1, 2, 3, 4, 10, 11, 12, 13, 30, 31>;
const auto kShuffles = join(shuffleRow<1>(From32Shuffled{}), shuffleRow<2>(From32Shuffled{}),
                            shuffleRow<3>(From32Shuffled{}), shuffleRow<4>(From32Shuffled{}),
                            shuffleRow<13>(To32{}), shuffleRow<20>(To32{}), shuffleRow<21>(To32{}));

template <uint32_t Dst, uint32_t Src>
constexpr RImageUtil::Converter pickWide()
{
    if constexpr (Dst == 40)
        return &luminance32Wide<Src>;
    else
        return &to16Wide<Dst, Src>;
}

template <uint32_t Src, uint32_t... Dsts>
constexpr std::array<Entry, sizeof...(Dsts)> wideRow(std::integer_sequence<uint32_t, Dsts...>)
{
    return {Entry{Dsts, Src, pickWide<Dsts, Src>()}...};
}

using From32Wide = Codes<10, 11, 12, 13, 30, 31, 40>;
const auto kWide = join(wideRow<1>(From32Wide{}), wideRow<2>(From32Wide{}), wideRow<3>(From32Wide{}),
                        wideRow<4>(From32Wide{}));

} // namespace

RImageUtil::Converter RImageUtil::selectConverter(uint32_t dstCode, uint32_t srcCode)
{
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    static const bool wide = __builtin_cpu_supports("avx2");
    for (const Entry& e : kWide)
        if (wide && e.dst == dstCode && e.src == srcCode)
            return e.fn;
    for (const Entry& e : kShuffles)
        if (shuffles && e.dst == dstCode && e.src == srcCode)
            return e.fn;
    for (const Entry& e : kConverters)
        if (e.dst == dstCode && e.src == srcCode)
            return e.fn;
    return nullptr;
}

void RImageUtil::copyRows(uint8_t* dst, const uint8_t* src, int rows, int32_t dstPitch, int32_t srcPitch,
                          uint32_t bytesPerRow)
{
    for (int y = 0; y < rows; ++y, dst += dstPitch, src += srcPitch)
        std::memcpy(dst, src, bytesPerRow);
}
