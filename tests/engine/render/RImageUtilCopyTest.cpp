/*
 * Checks pixel copying between formats and memory layouts. Plain conversions are compared with a
 * slow scalar model: decodeRef turns one pixel into channels, encodeRef writes them in the target
 * format, and kSupported says which pairs must have a converter. The copyRect tests then cover
 * what lies around the converters, such as clipping, negative pitch, blending, DXT blocks, tiles
 * and whole-image orders. Libsquish supplies the expected DXT pixels, and the tile tests check
 * round trips and compare separate routes to the same bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include <squish.h>

#include "engine/render/RImageUtil.h"
#include "engine/render/RPixelFormat.h"
#include "tests/support/ImageFixtures.h"

namespace {

using qx::test::patternBytes;

// The scalar reference of the conversion rules, written pixel by pixel.
enum class Kind { Colour, Luminance, Alpha };
// One pixel with its channels as integers from 0 to 255. The kind keeps what the channels alone
// cannot tell: whether r is already a luminance, or whether the colour is just filler around an
// alpha.
struct Ref {
    int r, g, b, a;
    Kind kind;
};

// Reads the low byte first, so the result does not depend on the byte order of the host.
int word(const uint8_t* p) { return p[0] | (p[1] << 8); }
int nib(int w, int at) { return (w >> at) & 15; }

Ref decodeRef(uint32_t code, const uint8_t* p)
{
    // Two bytes are read only for the 16-bit codes. A one-byte format would otherwise be read past
    // the end of its buffer at the last pixel.
    const bool packed16 = (code >= 10 && code <= 13) || code == 30 || code == 31;
    const int w = packed16 ? word(p) : 0;
    switch (code) {
    case 1: return {p[2], p[1], p[0], p[3], Kind::Colour};
    case 2: return {p[0], p[1], p[2], p[3], Kind::Colour};
    case 3: return {p[1], p[2], p[3], p[0], Kind::Colour};
    case 4: return {p[3], p[2], p[1], p[0], Kind::Colour};
    // Multiplying by 17 repeats the four bits in both halves of the byte: 15 becomes 255 and 8
    // becomes 136 (0x88).
    case 10: return {nib(w, 0) * 17, nib(w, 4) * 17, nib(w, 8) * 17, nib(w, 12) * 17, Kind::Colour};
    case 11: return {nib(w, 8) * 17, nib(w, 4) * 17, nib(w, 0) * 17, nib(w, 12) * 17, Kind::Colour};
    case 12: return {nib(w, 4) * 17, nib(w, 8) * 17, nib(w, 12) * 17, nib(w, 0) * 17, Kind::Colour};
    case 13: return {nib(w, 12) * 17, nib(w, 8) * 17, nib(w, 4) * 17, nib(w, 0) * 17, Kind::Colour};
    case 20: return {p[0], p[1], p[2], 255, Kind::Colour};
    case 21: return {p[2], p[1], p[0], 255, Kind::Colour};
    // The 5 and 6 bit fields are shifted up without filling the low bits, so full red is 248, not
    // 255. Codes 30 and 31 convert only to each other, and encodeRef shifts the same amounts back,
    // so nothing is lost.
    case 30: return {(w & 31) << 3, ((w >> 5) & 63) << 2, ((w >> 11) & 31) << 3, 255, Kind::Colour};
    case 31: return {((w >> 11) & 31) << 3, ((w >> 5) & 63) << 2, (w & 31) << 3, 255, Kind::Colour};
    case 40: return {p[0], p[0], p[0], 255, Kind::Luminance};
    case 50: return {p[0], p[0], p[0], p[1], Kind::Luminance};
    case 51: return {p[1], p[1], p[1], p[0], Kind::Luminance};
    // Here the four bits are not repeated as in the 4444 formats: 15 becomes 240, and the low half
    // of the byte stays 0.
    case 52: return {p[0] & 0xF0, p[0] & 0xF0, p[0] & 0xF0, (p[0] & 15) << 4, Kind::Luminance};
    case 53: return {(p[0] & 15) << 4, (p[0] & 15) << 4, (p[0] & 15) << 4, p[0] & 0xF0, Kind::Luminance};
    case 60: return {255, 255, 255, p[0], Kind::Alpha};
    // Reached in a comparison only for codes 100, 120 and 121. They convert just to themselves and
    // are compared as raw bytes, so this value is never used.
    default: return {p[0], p[0], p[0], p[0], Kind::Colour};
    }
}

std::vector<uint8_t> encodeRef(uint32_t code, Ref v)
{
    // A luminance source passes through unweighted. A colour is weighted and the fraction cut off:
    // pure red gives 0.299 x 255 = 76.2, stored as 76.
    const int l = v.kind == Kind::Luminance ? v.r : static_cast<int>(0.299f * v.r + 0.587f * v.g + 0.114f * v.b);
    // Codes 20 and 21 have no alpha channel, so an alpha-only pixel is written as grey: alpha 200
    // becomes 200, 200, 200. The 32-bit targets keep the white colour from decodeRef and carry the
    // alpha beside it.
    if (v.kind == Kind::Alpha && (code == 20 || code == 21))
        v.r = v.g = v.b = v.a;
    const auto w16 = [](int x) { return std::vector<uint8_t>{static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8)}; };
    // The first argument lands in the lowest four bits. Each channel loses its low half without
    // rounding, so 0x8F is stored as 8.
    const auto p4 = [&](int n0, int n1, int n2, int n3) { return w16((n0 >> 4) | ((n1 >> 4) << 4) | ((n2 >> 4) << 8) | ((n3 >> 4) << 12)); };
    const auto b = [](std::initializer_list<int> x) {
        std::vector<uint8_t> out;
        for (int i : x)
            out.push_back(static_cast<uint8_t>(i));
        return out;
    };
    switch (code) {
    case 1: return b({v.b, v.g, v.r, v.a});
    case 2: return b({v.r, v.g, v.b, v.a});
    case 3: return b({v.a, v.r, v.g, v.b});
    case 4: return b({v.a, v.b, v.g, v.r});
    case 10: return p4(v.r, v.g, v.b, v.a);
    case 11: return p4(v.b, v.g, v.r, v.a);
    case 12: return p4(v.a, v.r, v.g, v.b);
    case 13: return p4(v.a, v.b, v.g, v.r);
    case 20: return b({v.r, v.g, v.b});
    case 21: return b({v.b, v.g, v.r});
    case 30: return w16((v.r >> 3) | ((v.g >> 2) << 5) | ((v.b >> 3) << 11));
    case 31: return w16((v.b >> 3) | ((v.g >> 2) << 5) | ((v.r >> 3) << 11));
    case 40: return b({l});
    case 50: return b({l, v.a});
    case 51: return b({v.a, l});
    case 52: return b({(l & 0xF0) | (v.a >> 4)});
    case 53: return b({(v.a & 0xF0) | (l >> 4)});
    case 60: return b({v.a});
    default: return b({v.r});
    }
}

// The supported pairs as the conversion table lists them (source: destinations).
const std::vector<std::pair<uint32_t, std::vector<uint32_t>>> kSupported = {
    {1, {1, 2, 3, 4, 10, 11, 12, 13, 20, 21, 30, 31, 40, 50, 51, 52, 53, 60}},
    {2, {1, 2, 3, 4, 10, 11, 12, 13, 20, 21, 30, 31, 40, 50, 51, 52, 53, 60}},
    {3, {1, 2, 3, 4, 10, 11, 12, 13, 20, 21, 30, 31, 40, 50, 51, 52, 53, 60}},
    {4, {1, 2, 3, 4, 10, 11, 12, 13, 20, 21, 30, 31, 40, 50, 51, 52, 53, 60}},
    {10, {10, 11, 12, 13}},
    {11, {10, 11, 12, 13}},
    {12, {10, 11, 12, 13}},
    {13, {1, 2, 3, 4, 10, 11, 12, 13}},
    {20, {1, 2, 3, 4, 10, 11, 12, 13, 20, 21, 30, 31, 40}},
    {21, {1, 2, 3, 4, 10, 11, 12, 13, 20, 21, 30, 31, 40}},
    {30, {30, 31}},
    {31, {30, 31}},
    {40, {1, 2, 3, 4, 20, 21, 40}},
    {50, {1, 2, 3, 4, 20, 21, 50, 51, 52, 53}},
    {51, {1, 2, 3, 4, 20, 21, 50, 51, 52, 53}},
    {52, {1, 2, 3, 4, 20, 21, 50, 51, 52, 53}},
    {53, {1, 2, 3, 4, 20, 21, 50, 51, 52, 53}},
    {60, {1, 2, 3, 4, 20, 21, 60}},
    {100, {100}},
    {120, {120}},
    {121, {121}},
};
// Codes 41, 42, 43, 61 and 101 are missing from kSupported on purpose of coverage: selectConverter
// must return null whenever one of them is on either side.
const uint32_t kCodes[] = {1, 2, 3, 4, 10, 11, 12, 13, 20, 21, 30, 31, 40, 41, 42, 43, 50, 51, 52, 53, 60, 61, 100, 101, 120, 121};

// Takes the destination first, like selectConverter. The order matters because support is not
// symmetric: 1 converts to 10, but 10 does not convert to 1.
bool supported(uint32_t dst, uint32_t src)
{
    for (const auto& [s, dsts] : kSupported)
        if (s == src)
            return std::find(dsts.begin(), dsts.end(), dst) != dsts.end();
    return false;
}

// Converts W x H pixels of every pair and compares each with the scalar
// reference rule.
void expectEveryPairMatches(int W, int H)
{
    for (uint32_t src : kCodes) {
        for (uint32_t dst : kCodes) {
            SCOPED_TRACE(testing::Message() << src << " -> " << dst << ", width " << W);
            RImageUtil::Converter convert = RImageUtil::selectConverter(dst, src);
            // A failed ASSERT leaves this helper but not the test that called it, so the other
            // widths are still tried.
            ASSERT_EQ(convert != nullptr, supported(dst, src));
            if (!convert)
                continue;
            RImageDesc s, d;
            s.init(src, W, H);
            d.init(dst, W, H);
            std::vector<uint8_t> in = patternBytes(static_cast<size_t>(s.pitch) * H, src * 31 + dst);
            // The 0xCD fill makes a pixel that the converter skipped stand out; zeroes could be
            // mistaken for converted black.
            std::vector<uint8_t> out(static_cast<size_t>(d.pitch) * H, 0xCD);
            convert(out.data(), in.data(), W, H, d.pitch, s.pitch);
            const size_t sb = s.bitsPerPixel / 8u, db = d.bitsPerPixel / 8u;
            for (int y = 0; y < H; ++y) {
                for (int x = 0; x < W; ++x) {
                    const uint8_t* pin = &in[static_cast<size_t>(y) * s.pitch + x * sb];
                    const Ref ref = decodeRef(src, pin);
                    // A format copied to itself must keep its bytes exactly. The scalar rule
                    // cannot supply that for codes 100, 120 and 121, which it does not model.
                    const std::vector<uint8_t> expected = src == dst ? std::vector<uint8_t>(pin, pin + sb) : encodeRef(dst, ref);
                    const uint8_t* pout = &out[static_cast<size_t>(y) * d.pitch + x * db];
                    const std::vector<uint8_t> got(pout, pout + db);
                    ASSERT_EQ(got, expected) << "pixel " << x << ", " << y;
                }
            }
        }
    }
}

TEST(RImageUtilCopyTest, EveryPairMatchesTheScalarReference)
{
    // 37 is two groups of 16, or one of 32, with 5 pixels left over. Three rows also show that
    // both pitches are followed.
    expectEveryPairMatches(37, 3); // rows of whole groups of 16 pixels and a rest
}

// The vector routines take groups of 4, 8, 16 or 32 pixels and leave the
// rest of a row to the plain routine: every width up to a few groups.
TEST(RImageUtilCopyTest, EveryWidthMatchesTheScalarReference)
{
    // 33 is the first width with a full group of 32 and a rest.
    for (int w = 1; w <= 33; ++w)
        expectEveryPairMatches(w, 2);
}

TEST(RImageUtilCopyTest, CopyRectConvertsAndFailsUnsupportedPairs)
{
    RImageDesc s, d;
    std::vector<uint8_t> in = {0x10, 0x20, 0x30, 0x40};
    std::vector<uint8_t> out(4, 0);
    s.init(2, 1, 1);
    s.data = in.data();
    d.init(21, 1, 1);
    d.data = out.data();
    // Code 2 stores r, g, b, a and code 21 stores b, g, r, so the first three bytes come out
    // reversed and the 0x40 is dropped.
    ASSERT_TRUE(RImageUtil::copyRect(d, 0, 0, s, 0, 0, 1, 1, nullptr));
    EXPECT_EQ(out[0], 0x30);
    EXPECT_EQ(out[1], 0x20);
    EXPECT_EQ(out[2], 0x10);
    d.init(30, 1, 1);
    d.data = out.data();
    ASSERT_TRUE(RImageUtil::copyRect(d, 0, 0, s, 0, 0, 1, 1, nullptr));
    // Red 0x10 >> 3 is 2, green 0x20 >> 2 is 8 at bit 5, blue 0x30 >> 3 is 6 at bit 11. Together
    // that is 0x3102, stored low byte first.
    EXPECT_EQ(out[0], 0x02);
    EXPECT_EQ(out[1], 0x31);

    // The bytes form the word 0x8421. Code 13 has red in the top four bits and alpha in the
    // lowest, so the channels are 8, 4, 2, 1, each times 17.
    std::vector<uint8_t> w4444 = {0x21, 0x84};
    s.init(13, 1, 1);
    s.data = w4444.data();
    d.init(2, 1, 1);
    d.data = out.data();
    ASSERT_TRUE(RImageUtil::copyRect(d, 0, 0, s, 0, 0, 1, 1, nullptr));
    EXPECT_EQ(out, (std::vector<uint8_t>{0x88, 0x44, 0x22, 0x11}));

    s.init(10, 1, 1);
    EXPECT_FALSE(RImageUtil::copyRect(d, 0, 0, s, 0, 0, 1, 1, nullptr));
}

TEST(RImageUtilCopyTest, Luminance)
{
    // The values are cut, not rounded: green is 0.587 x 255 = 149.7 and gives 149. White has to
    // stay 255, so the weighted sum must not slip just below it.
    const std::pair<std::vector<uint8_t>, uint8_t> cases[] = {
        {{255, 255, 255}, 255}, {{0, 0, 0}, 0}, {{255, 0, 0}, 76}, {{0, 255, 0}, 149}, {{0, 0, 255}, 29}};
    for (const auto& [rgb, l] : cases) {
        uint8_t out = 0;
        RImageUtil::selectConverter(40, 20)(&out, rgb.data(), 1, 1, 1, 3);
        EXPECT_EQ(out, l);
    }
}

// Every colour of every 32-bit order gives the scalar rule's luminance
// through the vector routines: rows of 256 pixels take the widest lanes,
// rows of 16 the narrower ones.
TEST(RImageUtilCopyTest, LuminanceOfEveryColour)
{
    constexpr int kSide = 256;
    // The position not listed for a code is its alpha byte. It keeps the 0x5A written below, so a
    // routine that mixes alpha into the sum gives a wrong result.
    const int positions[4][3] = {{2, 1, 0}, {0, 1, 2}, {1, 2, 3}, {3, 2, 1}}; // r, g, b of codes 1 to 4
    std::vector<uint8_t> in(kSide * kSide * 4), out(kSide * kSide);
    for (uint32_t src = 1; src <= 4; ++src) {
        const int* at = positions[src - 1];
        const RImageUtil::Converter convert = RImageUtil::selectConverter(40, src);
        ASSERT_TRUE(convert);
        for (int r = 0; r < 256; ++r) {
            // The index holds green in its high byte and blue in its low byte, so one buffer of
            // 65536 pixels covers each green and blue pair for the current red.
            for (int i = 0; i < kSide * kSide; ++i) {
                uint8_t* p = &in[4 * static_cast<size_t>(i)];
                p[0] = p[1] = p[2] = p[3] = 0x5A;
                p[at[0]] = static_cast<uint8_t>(r);
                p[at[1]] = static_cast<uint8_t>(i >> 8);
                p[at[2]] = static_cast<uint8_t>(i);
            }
            // The same pixels are read as 256 rows of 256 and then as 4096 rows of 16. Clearing
            // the output in between keeps the first pass from hiding faults in the second.
            for (const int width : {kSide, 16}) {
                std::fill(out.begin(), out.end(), 0);
                convert(out.data(), in.data(), width, kSide * kSide / width, width, width * 4);
                for (int i = 0; i < kSide * kSide; ++i) {
                    // Float rounding can decide where the fraction is cut, so this keeps the
                    // weights and the order of the sum used in encodeRef.
                    const int l = static_cast<int>(0.299f * r + 0.587f * (i >> 8) + 0.114f * (i & 0xFF));
                    ASSERT_EQ(out[i], l) << src << " " << r << " " << i << " " << width;
                }
            }
        }
    }
}

TEST(RImageUtilCopyTest, ClippingMovesTheOtherSide)
{
    RImageDesc s, d;
    std::vector<uint8_t> in(10), out(20, 0);
    for (int i = 0; i < 10; ++i)
        in[i] = static_cast<uint8_t>(i + 1);
    s.init(40, 10, 1);
    s.data = in.data();
    d.init(40, 20, 1);
    d.data = out.data();
    RImageCopyInfo info;
    // Source x -3 cuts three pixels from the left, which moves the destination from 5 to 8 and
    // leaves 7 of the 10. Source values 1 to 7 land at 8 to 14, which is the x - 7 below.
    ASSERT_TRUE(RImageUtil::copyRect(d, 5, 0, s, -3, 0, 10, 1, &info));
    EXPECT_EQ(info.copiedWidth, 7);
    EXPECT_EQ(info.copiedHeight, 1);
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(out[x], x >= 8 && x < 15 ? x - 7 : 0) << x;

    // A negative destination moves the source; an empty result is no failure.
    std::fill(out.begin(), out.end(), 0);
    // Destination x -2 drops the first two pixels: the copy reads from source x 2, writes to 0 and
    // has 2 pixels left, with the values 3 and 4.
    ASSERT_TRUE(RImageUtil::copyRect(d, -2, 0, s, 0, 0, 4, 1, &info));
    EXPECT_EQ(info.copiedWidth, 2);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[1], 4);
    ASSERT_TRUE(RImageUtil::copyRect(d, 0, 0, s, 10, 0, 4, 1, &info));
    EXPECT_EQ(info.copiedWidth, 0);
    EXPECT_EQ(info.copiedHeight, 0);
}

TEST(RImageUtilCopyTest, BottomUpSourcesLandTopRowFirst)
{
    // Rows stored bottom-up (negative pitch) copy into a top-down image the right way up.
    std::vector<uint8_t> in = {30, 31, 20, 21, 10, 11};
    std::vector<uint8_t> out(6, 0);
    RImageDesc s, d;
    s.init(40, 2, 3);
    s.data = in.data();
    // Set after init, which fills in a positive pitch. The data pointer stays at the start of the
    // buffer, where the bottom row is stored, so the top row 10, 11 is the last one in memory.
    s.pitch = -2;
    d.init(20, 2, 3);
    std::vector<uint8_t> rgb(18, 0);
    d.data = rgb.data();
    ASSERT_TRUE(RImageUtil::copyRect(d, 0, 0, s, 0, 0, 2, 3, nullptr));
    // The destination has 3 bytes per pixel and 6 per row: index 6 starts the middle row, and 15
    // is the second pixel of the bottom row.
    EXPECT_EQ(rgb[0], 10);
    EXPECT_EQ(rgb[3], 11);
    EXPECT_EQ(rgb[6], 20);
    EXPECT_EQ(rgb[15], 31);
}

TEST(RImageUtilCopyTest, Blend)
{
    std::vector<uint8_t> dst = {100, 150, 200, 60, 100, 150, 200, 60, 100, 150, 200, 60};
    const std::vector<uint8_t> src = {10, 20, 30, 0, 10, 20, 30, 255, 10, 20, 30, 128};
    RImageDesc s, d;
    s.init(2, 3, 1);
    s.data = const_cast<uint8_t*>(src.data());
    d.init(2, 3, 1);
    d.data = dst.data();
    RImageCopyInfo info;
    // RImageCopyInfo works in both directions: copyRect reads the blend flag from it and writes
    // the copied size back to it.
    info.blend = true;
    ASSERT_TRUE(RImageUtil::copyRect(d, 0, 0, s, 0, 0, 3, 1, &info));
    EXPECT_EQ(std::vector<uint8_t>(dst.begin(), dst.begin() + 4), (std::vector<uint8_t>{100, 150, 200, 60}));
    EXPECT_EQ(std::vector<uint8_t>(dst.begin() + 4, dst.begin() + 8), (std::vector<uint8_t>{10, 20, 30, 255}));
    // The factor is 1 / 255. For alpha 128 red becomes 0.498 x 100 + 0.502 x 10 = 54.8, stored as
    // 54. The destination alpha moves towards 255 instead of being mixed: 60 + 195 x 0.502 =
    // 157.9, stored as 157.
    const float a = 128 * 0.003921569f, ia = 127 * 0.003921569f;
    EXPECT_EQ(dst[8], static_cast<uint8_t>(ia * 100 + a * 10));
    EXPECT_EQ(dst[11], static_cast<uint8_t>(60 + 195 * a));

    // Without the flag the same formats copy byte for byte.
    info.blend = false;
    ASSERT_TRUE(RImageUtil::copyRect(d, 0, 0, s, 0, 0, 3, 1, &info));
    EXPECT_EQ(dst, src);
}

std::vector<uint8_t> compressDxt(const std::vector<uint8_t>& rgba, int w, int h, int flags)
{
    // DXT1 takes 8 bytes for each block of 4 x 4 pixels and the other kinds 16, so a 16 x 8 image
    // needs 64 or 128 bytes.
    std::vector<uint8_t> blocks(static_cast<size_t>(squish::GetStorageRequirements(w, h, flags)));
    squish::CompressImage(rgba.data(), w, h, blocks.data(), flags);
    return blocks;
}

TEST(RImageUtilCopyTest, DxtDecodesAsLibsquishDoes)
{
    constexpr int W = 16, H = 8;
    const std::vector<uint8_t> rgba = patternBytes(W * H * 4, 9);
    const std::pair<uint32_t, int> kinds[] = {{0x81002, squish::kDxt1}, {0x81014, squish::kDxt1},
                                              {0x82002, squish::kDxt3}, {0x84002, squish::kDxt5}};
    for (const auto& [format, flags] : kinds) {
        SCOPED_TRACE(format);
        std::vector<uint8_t> blocks = compressDxt(rgba, W, H, flags);
        std::vector<uint8_t> expected(W * H * 4);
        // The expected pixels come from decoding the blocks, not from the input, because the
        // compression loses detail.
        squish::DecompressImage(expected.data(), W, H, blocks.data(), flags);

        RImageDesc s, d;
        // init returns the byte size of the image, which has to agree with the storage libsquish
        // asked for.
        ASSERT_EQ(s.init(format, W, H), static_cast<int64_t>(blocks.size()));
        s.data = blocks.data();
        std::vector<uint8_t> out(W * H * 4, 0);
        d.init(2, W, H);
        d.data = out.data();
        ASSERT_TRUE(RImageUtil::copyRect(d, 0, 0, s, 0, 0, W, H, nullptr));
        EXPECT_EQ(out, expected);

        // Another destination goes through RGBA8888 first.
        d.init(1, W, H);
        d.data = out.data();
        ASSERT_TRUE(RImageUtil::copyRect(d, 0, 0, s, 0, 0, W, H, nullptr));
        // Code 1 holds blue first, so bytes 0 and 2 of each pixel are swapped against the RGBA
        // result.
        for (int i = 0; i < W * H; ++i) {
            ASSERT_EQ(out[4 * i], expected[4 * i + 2]);
            ASSERT_EQ(out[4 * i + 2], expected[4 * i]);
        }

        // The same class moves as bytes.
        std::vector<uint8_t> copy(blocks.size(), 0);
        // With the VARIANT_565 bit set the destination still counts as the same class, so the
        // blocks must arrive unchanged.
        d.init(format | RPixelFormat::VARIANT_565, W, H);
        d.data = copy.data();
        ASSERT_TRUE(RImageUtil::copyRect(d, 0, 0, s, 0, 0, W, H, nullptr));
        EXPECT_EQ(copy, blocks);
    }
}

TEST(RImageUtilCopyTest, DxtEdgeBlocksDecode)
{
    // A 6 x 5 image in the top-left corner of 8 x 8 pixels of blocks: the
    // blocks at the right and bottom edges hold pixels of the image too.
    constexpr int T = 8, W = 6, H = 5;
    const std::vector<uint8_t> rgba = patternBytes(T * T * 4, 10);
    for (const auto& [format, flags] : {std::pair<uint32_t, int>{0x81002, squish::kDxt1}, {0x84002, squish::kDxt5}}) {
        SCOPED_TRACE(format);
        std::vector<uint8_t> blocks = compressDxt(rgba, T, T, flags);
        std::vector<uint8_t> expected(T * T * 4);
        squish::DecompressImage(expected.data(), T, T, blocks.data(), flags);
        RImageDesc s, d;
        // init runs with the full 8 x 8 size so that the pitch fits two blocks per row; the
        // smaller size is put in afterwards. Of the right-hand blocks 2 columns belong to the
        // image, and of the lower blocks a single row.
        s.init(format, T, T);
        s.width = W;
        s.height = H;
        s.data = blocks.data();
        std::vector<uint8_t> out(W * H * 4, 0);
        d.init(2, W, H);
        d.data = out.data();
        ASSERT_TRUE(RImageUtil::copyRect(d, 0, 0, s, 0, 0, W, H, nullptr));
        // The rows have different lengths: 24 bytes in the 6-pixel output and 32 in the 8-pixel
        // reference.
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W * 4; ++x)
                ASSERT_EQ(out[y * W * 4 + x], expected[y * T * 4 + x]) << x / 4 << "," << y;
    }
}

TEST(RImageUtilCopyTest, CompressedClassesOnlyToTheirOwn)
{
    std::vector<uint8_t> bytes(64, 1), out(64 * 4, 0);
    RImageDesc s, d;
    d.init(2, 8, 8);
    d.data = out.data();
    // Having a sibling that decodes is not enough: 0x82014 fails here although 0x82002 is decoded
    // above.
    for (uint32_t format : {0x01002u, 0x11002u, 0x12002u, 0x14002u, 0x18002u, 0x82014u}) {
        s.init(format, 8, 8);
        s.data = bytes.data();
        EXPECT_FALSE(RImageUtil::copyRect(d, 0, 0, s, 0, 0, 8, 8, nullptr)) << format;
    }
    // One class with rows of another size.
    s.init(0x01014, 8, 8);
    s.data = bytes.data();
    d.init(0x01002, 8, 8);
    d.data = out.data();
    EXPECT_FALSE(RImageUtil::copyRect(d, 0, 0, s, 0, 0, 8, 8, nullptr));
    // Plain pixels are never written into compressed data.
    s.init(2, 8, 8);
    s.data = out.data();
    d.init(0x81002, 8, 8);
    d.data = bytes.data();
    EXPECT_FALSE(RImageUtil::copyRect(d, 0, 0, s, 0, 0, 8, 8, nullptr));
}

TEST(RImageUtilCopyTest, TilesRoundTripAndMatchSetPixel)
{
    constexpr int W = 16, H = 16;
    // These codes have 1, 2, 3 and 4 bytes per pixel, so the tile routines run once for each pixel
    // size.
    for (uint32_t code : {40u, 13u, 21u, 2u}) {
        SCOPED_TRACE(code);
        RImageDesc linear, tiled, back;
        const int64_t size = linear.init(code, W, H);
        const std::vector<uint8_t> in = patternBytes(static_cast<size_t>(size), code);
        // The descriptor has a single writable data pointer for both roles. The cast relies on
        // copyRect only reading from its source.
        linear.data = const_cast<uint8_t*>(in.data());
        std::vector<uint8_t> tiles(static_cast<size_t>(size), 0), out(static_cast<size_t>(size), 0);
        tiled.init(code | 0x200000, W, H);
        tiled.data = tiles.data();
        ASSERT_TRUE(RImageUtil::copyRect(tiled, 0, 0, linear, 0, 0, W, H, nullptr));
        back.init(code, W, H);
        back.data = out.data();
        ASSERT_TRUE(RImageUtil::copyRect(back, 0, 0, tiled, 0, 0, W, H, nullptr));
        EXPECT_EQ(out, in);

        // setPixel's tile addressing agrees with the tile routines.
        if (code == 40) {
            // The round trip alone would accept any tile order that both directions share. Writing
            // each pixel through setPixel gives a second route to the addresses.
            std::vector<uint8_t> bySetPixel(static_cast<size_t>(size), 0);
            RImageDesc t = tiled;
            t.data = bySetPixel.data();
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    RImageUtil::setPixel(t, x, y, in[static_cast<size_t>(y * W + x)]);
            EXPECT_EQ(bySetPixel, tiles);
        }
    }
}

TEST(RImageUtilCopyTest, ConvertingIntoTilesMatchesConvertingFirst)
{
    // A bottom-up BGR888 source tiled into RGBA8888 tiles, against the same
    // rows converted linearly and then tiled.
    constexpr int W = 24, H = 16;
    RImageDesc bgr, rgba, direct, twoStep;
    bgr.init(21, W, H);
    const std::vector<uint8_t> in = patternBytes(static_cast<size_t>(bgr.pitch) * H, 12);
    bgr.data = const_cast<uint8_t*>(in.data());
    // The pitch is negated only after the buffer size has been worked out from its positive value.
    bgr.pitch = -bgr.pitch;
    std::vector<uint8_t> linear(W * H * 4), a(W * H * 4, 0), b(W * H * 4, 0);
    rgba.init(2, W, H);
    rgba.data = linear.data();
    ASSERT_TRUE(RImageUtil::copyRect(rgba, 0, 0, bgr, 0, 0, W, H, nullptr));
    direct.init(2 | 0x200000, W, H);
    direct.data = a.data();
    ASSERT_TRUE(RImageUtil::copyRect(direct, 0, 0, bgr, 0, 0, W, H, nullptr));
    twoStep.init(2 | 0x200000, W, H);
    twoStep.data = b.data();
    ASSERT_TRUE(RImageUtil::copyRect(twoStep, 0, 0, rgba, 0, 0, W, H, nullptr));
    EXPECT_EQ(a, b);
    // Two buffers that were both left at zero would be equal too, so this proves that something
    // was written.
    EXPECT_NE(std::count(a.begin(), a.end(), 0), static_cast<long>(a.size()));
}

TEST(RImageUtilCopyTest, TiledCopyWritesWholeTilesOnly)
{
    // 20 x 20 into a 32 x 32 tiled image: only 2 x 2 whole tiles are written.
    std::vector<uint8_t> in(20 * 20, 0xAB), tiles(32 * 32, 0);
    RImageDesc s, d;
    s.init(40, 20, 20);
    s.data = in.data();
    d.init(40 | 0x100000, 32, 32);
    d.data = tiles.data();
    ASSERT_TRUE(RImageUtil::copyRect(d, 0, 0, s, 0, 0, 20, 20, nullptr));
    // Tiles are 8 x 8 pixels. 20 pixels hold two whole tiles, and the 4 left over on each axis are
    // not copied, which makes 4 tiles of 64 bytes.
    EXPECT_EQ(std::count(tiles.begin(), tiles.end(), 0xAB), 16 * 16);

    // Tiles that would run past the destination's bytes are left out: of the
    // second band (bytes 384 to 512 of 480) only the first tile fits.
    std::vector<uint8_t> small(24 * 20, 0);
    d.init(40 | 0x100000, 24, 20);
    d.data = small.data();
    ASSERT_TRUE(RImageUtil::copyRect(d, 0, 0, s, 0, 0, 20, 20, nullptr));
    // A tile at byte 384 ends at 448 and fits into 480; the next one would end at 512. Two tiles
    // from the first band and this one make three.
    EXPECT_EQ(std::count(small.begin(), small.end(), 0xAB), 3 * 64);
}

TEST(RImageUtilCopyTest, WholeImageLayoutsOnEitherSide)
{
    constexpr int W = 8, H = 4;
    const std::vector<uint8_t> in = patternBytes(W * H * 4, 3);
    for (uint32_t layout : {RPixelFormat::MORTON_ROW_FIRST, RPixelFormat::MORTON_COLUMN_FIRST, RPixelFormat::BLOCK_MORTON}) {
        SCOPED_TRACE(layout);
        RImageDesc s, ordered, back;
        s.init(2, W, H);
        s.data = const_cast<uint8_t*>(in.data());
        std::vector<uint8_t> mid(in.size(), 0), out(in.size(), 0);
        // The destination differs in channel order as well as in layout, so one copy has to do
        // both steps and the copy back has to undo both.
        ordered.init(1 | layout, W, H);
        ordered.data = mid.data();
        ASSERT_TRUE(RImageUtil::copyRect(ordered, 0, 0, s, 0, 0, W, H, nullptr));
        std::vector<uint8_t> linear(in.size(), 0);
        // The same conversion without a layout. If mid were equal to it, the layout flag would
        // have had no effect, and the round trip would not notice.
        RImageUtil::selectConverter(1, 2)(linear.data(), in.data(), W, H, W * 4, W * 4);
        EXPECT_NE(mid, linear);
        back.init(2, W, H);
        back.data = out.data();
        ASSERT_TRUE(RImageUtil::copyRect(back, 0, 0, ordered, 0, 0, W, H, nullptr));
        EXPECT_EQ(out, in);
    }
    // A layout on a size that is not a power of two fails the copy.
    RImageDesc s, d;
    std::vector<uint8_t> bytes(48 * 4 * 4, 0), out(48 * 4 * 4, 0);
    // 48 is not a power of two although the height of 4 is, so one unsuitable side is enough to
    // refuse the copy.
    s.init(2, 48, 4);
    s.data = bytes.data();
    d.init(1 | RPixelFormat::MORTON_ROW_FIRST, 48, 4);
    d.data = out.data();
    EXPECT_FALSE(RImageUtil::copyRect(d, 0, 0, s, 0, 0, 48, 4, nullptr));
}

} // namespace
