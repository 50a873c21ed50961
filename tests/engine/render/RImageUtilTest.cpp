/*
 * Checks the basic image helpers: sizes and alpha derived from a format word, row addresses,
 * allocation, pixel writes, clipped fills, rectangle intersection, Morton masks and power-of-two
 * rounding. A format word fixes the bits per pixel, init turns these into pitch and byte size, and
 * the drawing helpers then address memory through the descriptor. The drawing tests call init
 * first and attach their own buffer afterwards, since init resets the data pointer. Expected
 * values are written out as bytes, so they also fix the order of channels in memory.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/RImageRect.h"
#include "engine/render/RImageUtil.h"
#include "engine/render/RPixelFormat.h"

namespace {

// A format word and size with the results expected from init. The pitch is the bytes in one row,
// and a format that is not supported gives 0 for all three results.
struct SizeCase {
    uint32_t format;
    int width;
    int height;
    uint32_t bitsPerPixel;
    int32_t pitch;
    int64_t byteSize;
};

TEST(RImageUtilTest, SizesFollowTheFormatWord)
{
    const SizeCase cases[] = {
        {43, 5, 1, 4, 3, 3},             // 4 bits: rows padded to whole bytes only
        {2, 3, 2, 32, 12, 24},
        {21, 5, 2, 24, 15, 30},
        {13, 3, 3, 16, 6, 18},
        {40, 7, 1, 8, 7, 7},
        {0x81002, 4, 4, 4, 2, 8},        // DXT1
        {0x84002, 4, 4, 8, 4, 16},       // DXT5
        {0x82002, 8, 8, 8, 8, 64},       // DXT3
        {0x01002, 4, 4, 8, 4, 16},       // ETC with alpha
        {0x01014, 4, 4, 4, 2, 8},        // ETC colour only
        {0x01001, 4, 4, 0, 0, 0},        // ETC with another base
        {0x12002, 9, 1, 2, 3, 3},        // 2 bits
        {101, 4, 4, 0, 0, 0},
        {32, 4, 4, 0, 0, 0},
        {0x000F0002, 4, 4, 0, 0, 0},     // unknown class
        {2 | RPixelFormat::MORTON_ROW_FIRST | RPixelFormat::TILE_MASK, 2, 2, 32, 8, 16},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(RImageUtil::bitsPerPixel(c.format), c.bitsPerPixel);
        RImageDesc d;
        // Any non-null address will do here: it is never read and only shows that init resets the
        // pointer.
        d.data = reinterpret_cast<uint8_t*>(&d);
        EXPECT_EQ(d.init(c.format, c.width, c.height), c.byteSize);
        EXPECT_EQ(d.data, nullptr);
        EXPECT_EQ(d.pitch, c.pitch);
        EXPECT_EQ(d.bitsPerPixel, c.bitsPerPixel);
    }
}

TEST(RImageUtilTest, WidePitchDoesNotOverflow)
{
    RImageDesc d;
    // The row takes 262140 bytes, more than 16 bits can hold, so the pitch has to be kept in a
    // wider type.
    EXPECT_EQ(d.init(2, 65535, 1), 65535 * 4);
    EXPECT_EQ(d.pitch, 65535 * 4);
}

TEST(RImageUtilTest, AlphaByFormat)
{
    for (uint32_t code : {1u, 2u, 3u, 4u, 10u, 11u, 12u, 13u, 50u, 51u, 52u, 53u, 60u, 61u, 100u, 120u})
        EXPECT_TRUE(RPixelFormat::hasAlpha(code)) << code;
    for (uint32_t code : {20u, 21u, 30u, 31u, 40u, 41u, 42u, 43u, 101u, 121u, 32u, 7u})
        EXPECT_FALSE(RPixelFormat::hasAlpha(code)) << code;
    // For a compressed word both the class and the base code count. 0x14 is code 20, which has no
    // alpha, so 0x81014 has none, yet 0x84014 has alpha with the same base.
    EXPECT_TRUE(RPixelFormat::hasAlpha(0x81002));
    EXPECT_FALSE(RPixelFormat::hasAlpha(0x81014));
    EXPECT_TRUE(RPixelFormat::hasAlpha(0x84014));
    EXPECT_TRUE(RPixelFormat::hasAlpha(0x11002));
    EXPECT_FALSE(RPixelFormat::hasAlpha(0x11014));
}

TEST(RImageUtilTest, BottomUpRowAddresses)
{
    uint8_t bytes[32] = {};
    RImageDesc d;
    d.init(2, 2, 4);
    d.data = bytes;
    // With a negative pitch data still points at the lowest address, and row 0 is the last one in
    // memory: 3 rows * 8 bytes = 24.
    d.pitch = -8;
    EXPECT_EQ(d.row(0), bytes + 24);
    EXPECT_EQ(d.row(3), bytes);
    d.pitch = 8;
    EXPECT_EQ(d.row(3), bytes + 24);
}

TEST(RImageUtilTest, AllocImage)
{
    RImageDesc d;
    // Five pixels of 3 bytes make a 15-byte row without padding, and three rows make 45.
    rs_ptr<RMemBlock> block = RImageUtil::allocImage(21, 5, 3, -1, d);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->size(), 45);
    EXPECT_EQ(d.data, block->data());
    EXPECT_EQ(d.pitch, 15);
    RImageDesc none;
    EXPECT_FALSE(RImageUtil::allocImage(101, 4, 4, 0, none));
    EXPECT_EQ(none.data, nullptr);
}

struct PixelCase {
    uint32_t format;
    std::vector<uint8_t> bytes;
};

TEST(RImageUtilTest, SetPixelWritesEachCode)
{
    // Red is the lowest byte of the colour and alpha the highest. The 4-bit codes keep the upper
    // half of a channel, so code 10 stores R 1 and G 2 as 0x21, then B 4 and A 8 as 0x84.
    const uint32_t colour = 0x80402010; // R 10, G 20, B 40, A 80
    const PixelCase cases[] = {
        {1, {0x40, 0x20, 0x10, 0x80}}, {2, {0x10, 0x20, 0x40, 0x80}}, {3, {0x80, 0x10, 0x20, 0x40}},
        {4, {0x80, 0x40, 0x20, 0x10}}, {10, {0x21, 0x84}}, {11, {0x24, 0x81}}, {12, {0x18, 0x42}},
        {13, {0x48, 0x12}}, {20, {0x10, 0x20, 0x40}}, {21, {0x40, 0x20, 0x10}},
        {30, {0x02, 0x41}},  // (0x10 >> 3) | (0x20 >> 2) << 5 | (0x40 >> 3) << 11 = 0x4102
        {31, {0x08, 0x11}},  // R and B exchanged: 0x1108
        {40, {0x10}}, {100, {0x10}}, {120, {0x10}}, {121, {0x10}}, {50, {0x10, 0x80}}, {51, {0x80, 0x10}},
        {52, {0x18}}, {53, {0x81}}, {60, {0x80}},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.format);
        // No case expects 0xEE, so a byte that setPixel leaves out shows up as a mismatch.
        std::vector<uint8_t> bytes(16, 0xEE);
        RImageDesc d;
        d.init(c.format, 2, 2);
        d.data = bytes.data();
        RImageUtil::setPixel(d, 1, 1, colour);
        // Pixel (1, 1) lies one row and one pixel in. For 4-byte pixels that is 8 + 4 = 12, which
        // ends exactly at the 16 bytes of the buffer.
        const size_t at = static_cast<size_t>(d.pitch) + c.bytes.size();
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + c.bytes.size())), c.bytes);
    }
}

TEST(RImageUtilTest, SetPixelInTiles)
{
    // 16 x 16 tiled 8-bit image: bands of 8 rows from the bottom, 64-pixel tiles.
    std::vector<uint8_t> bytes(256, 0);
    RImageDesc d;
    d.init(40 | 0x100000, 16, 16);
    d.data = bytes.data();
    RImageUtil::setPixel(d, 0, 15, 0x01);  // bottom-left: band 0, tile 0, index 0
    RImageUtil::setPixel(d, 1, 14, 0x02);  // column 1, row 1 inside: index 3
    RImageUtil::setPixel(d, 9, 15, 0x03);  // tile 1, column 1: index 1
    // Row bits take the odd places of the index, so row 7 gives 2 + 8 + 32 = 42. Band 1 starts
    // after two tiles of 64 bytes, at 128.
    RImageUtil::setPixel(d, 0, 0, 0x04);   // top-left: band 1, row 7 inside: index 42
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[3], 2);
    EXPECT_EQ(bytes[65], 3);
    EXPECT_EQ(bytes[128 + 42], 4);
}

TEST(RImageUtilTest, FillRectNormalisesAndClips)
{
    std::vector<uint8_t> bytes(8 * 4, 0);
    RImageDesc d;
    d.init(40, 8, 4);
    d.data = bytes.data();
    // A negative width extends to the left of x: 4 with -4 covers columns 0 to 3 of row 1.
    RImageUtil::fillRect(d, 4, 1, -4, 1, 7);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(bytes[8 + x], x < 4 ? 7 : 0) << x;
    // Both rectangles lie wholly outside, one starting at the right edge and one ending before 0,
    // so neither may write a 9.
    RImageUtil::fillRect(d, 8, 0, 3, 3, 9);
    RImageUtil::fillRect(d, -10, -10, 5, 5, 9);
    for (uint8_t b : bytes)
        EXPECT_NE(b, 9);
    RImageUtil::fillRect(d, 6, 2, 10, 10, 5);
    EXPECT_EQ(bytes[2 * 8 + 6], 5);
    EXPECT_EQ(bytes[3 * 8 + 7], 5);
    EXPECT_EQ(bytes[2 * 8 + 5], 0);
}

TEST(RImageUtilTest, RectIntersect)
{
    RImageRect a{0, 0, 10, 10};
    // The upper edges are exclusive, so rectangles that only touch at x = 10 do not overlap, and
    // the result collapses to an empty one at 0.
    EXPECT_FALSE(a.intersect(RImageRect{10, 0, 20, 10}));
    EXPECT_EQ(a.x0, 0);
    EXPECT_EQ(a.x1, 0);
    EXPECT_EQ(a.y1, 0);
    RImageRect b{0, 0, 10, 10};
    EXPECT_TRUE(b.intersect(RImageRect{5, -3, 20, 4}));
    EXPECT_EQ(b.x0, 5);
    EXPECT_EQ(b.y0, 0);
    EXPECT_EQ(b.x1, 10);
    EXPECT_EQ(b.y1, 4);
}

TEST(RImageUtilTest, PackRGBA4444)
{
    uint8_t out[2];
    // The low halves are cut off, not rounded: 0x1F gives 1. The first channel goes into the low
    // half of the first byte.
    RImageUtil::packRGBA4444(out, 0x1F, 0x2F, 0x3F, 0x4F);
    EXPECT_EQ(out[0], 0x21);
    EXPECT_EQ(out[1], 0x43);
}

TEST(RImageUtilTest, MortonMasks)
{
    RMortonMasks m;
    // The shorter side, 8, gives 3 bits to interleave from each coordinate. These fill 6 index
    // bits, and the rest of the longer side goes above them, hence ~63 for x and nothing for y.
    RImageUtil::mortonMasks(m, 16, 8);
    EXPECT_EQ(m.shift, 3u);
    EXPECT_EQ(m.lowMask, 7u);
    EXPECT_EQ(m.highMask, ~7u);
    EXPECT_EQ(m.extraMaskX, ~63u);
    EXPECT_EQ(m.extraMaskY, 0u);
    RImageUtil::mortonMasks(m, 2, 8);
    EXPECT_EQ(m.shift, 1u);
    EXPECT_EQ(m.extraMaskX, 0u);
    EXPECT_EQ(m.extraMaskY, ~3u);
    RImageUtil::mortonMasks(m, 1, 1);
    EXPECT_EQ(m.shift, 0u);
    EXPECT_EQ(m.lowMask, 0u);
    EXPECT_EQ(m.extraMaskX, ~0u);
}

TEST(RImageUtilTest, NextPowerOfTwoClamped)
{
    // Exact powers stay as they are, and results are held between 8 and 8192. The largest input
    // matters because its next power, 2 to the 31st, does not fit in int32_t.
    const std::pair<int32_t, int32_t> cases[] = {{0, 8}, {1, 8}, {9, 16}, {1024, 1024}, {1025, 2048},
                                                 {10000, 8192}, {-5, 8}, {8192, 8192}, {0x7FFFFFFF, 8192}};
    for (const auto& [n, expected] : cases)
        EXPECT_EQ(RImageUtil::nextPowerOfTwoClamped(n), expected) << n;
}

} // namespace
