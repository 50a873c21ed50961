/*
 * Checks that the three in-place reorderings of RImageUtil lose no pixel, give the expected index
 * order and refuse images they cannot handle. For the round trips and order checks the images are
 * built so that a pixel or block names its own origin, and the reordered bytes then tell where it
 * came from. The descriptor only points into a vector of the test, and its data pointer is set
 * after init because init clears it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/RImageUtil.h"
#include "engine/render/RPixelFormat.h"
#include "tests/support/ImageFixtures.h"

namespace {

using Conversion = bool (*)(const RImageDesc&);

// One reordering with its inverse: from must restore exactly what to changed. A pair added to
// kLayouts is run by both the round trip and the refusal test.
struct LayoutPair {
    const char* name;
    Conversion to;
    Conversion from;
};

const LayoutPair kLayouts[] = {
    {"row first", RImageUtil::toMortonRowFirst, RImageUtil::fromMortonRowFirst},
    {"column first", RImageUtil::toMortonColumnFirst, RImageUtil::fromMortonColumnFirst},
    {"block", RImageUtil::toBlockMorton, RImageUtil::fromBlockMorton},
};

// A 32-bit image whose pixel (x, y) holds x in byte 0 and y in byte 1.
std::vector<uint8_t> coordinates(int w, int h)
{
    // Bytes 2 and 3 stay zero. A coordinate has one byte, so values would repeat on a side longer
    // than 256.
    std::vector<uint8_t> bytes(static_cast<size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bytes[(static_cast<size_t>(y) * w + x) * 4] = static_cast<uint8_t>(x);
            bytes[(static_cast<size_t>(y) * w + x) * 4 + 1] = static_cast<uint8_t>(y);
        }
    return bytes;
}

TEST(RImageUtilLayoutTest, RoundTripsOverShapes)
{
    // Each side is a power of two, and the shapes narrower than 8 are at most 8 high because the
    // block rule refuses taller ones.
    const std::pair<int, int> sizes[] = {{1, 1}, {4, 4}, {16, 8}, {8, 16}, {2, 8}, {4, 8}, {64, 1}, {32, 32}, {128, 8}};
    for (const LayoutPair& layout : kLayouts) {
        for (const auto& [w, h] : sizes) {
            SCOPED_TRACE(testing::Message() << layout.name << " " << w << "x" << h);
            const std::vector<uint8_t> original = coordinates(w, h);
            std::vector<uint8_t> bytes = original;
            RImageDesc d;
            d.init(2, w, h);
            d.data = bytes.data();
            ASSERT_TRUE(layout.to(d));
            // Every pixel is still there exactly once.
            std::vector<int> seen(static_cast<size_t>(w) * h, 0);
            // The stored coordinates become a linear index again: x = 3, y = 2 in a 16 x 8 image
            // counts at 2 * 16 + 3 = 35. A lost pixel leaves a 0 there, a duplicated one a 2.
            for (size_t i = 0; i < seen.size(); ++i)
                ++seen[static_cast<size_t>(bytes[i * 4 + 1]) * w + bytes[i * 4]];
            for (int n : seen)
                ASSERT_EQ(n, 1);
            ASSERT_TRUE(layout.from(d));
            EXPECT_EQ(bytes, original);
        }
    }
}

TEST(RImageUtilLayoutTest, IndexOrder)
{
    const auto at = [](const std::vector<uint8_t>& bytes, int i) {
        return std::pair<int, int>(bytes[static_cast<size_t>(i) * 4 + 1], bytes[static_cast<size_t>(i) * 4]);
    };
    std::vector<uint8_t> bytes = coordinates(4, 4);
    RImageDesc d;
    d.init(2, 4, 4);
    d.data = bytes.data();
    ASSERT_TRUE(RImageUtil::toMortonRowFirst(d));
    EXPECT_EQ(at(bytes, 1), std::make_pair(1, 0)); // (row, column)
    bytes = coordinates(4, 4);
    d.data = bytes.data();
    ASSERT_TRUE(RImageUtil::toMortonColumnFirst(d));
    EXPECT_EQ(at(bytes, 1), std::make_pair(0, 1));

    bytes = coordinates(16, 8);
    d.init(2, 16, 8);
    d.data = bytes.data();
    // The image splits into two 8 x 8 blocks stored one after the other, 64 elements each. Index
    // 65 is therefore element 1 of the second block: row 0, column 8 + 1 = 9.
    ASSERT_TRUE(RImageUtil::toBlockMorton(d));
    for (int i = 0; i < 64; ++i)
        ASSERT_LT(at(bytes, i).second, 8) << i;
    for (int i = 64; i < 128; ++i)
        ASSERT_GE(at(bytes, i).second, 8) << i;
    EXPECT_EQ(at(bytes, 65), std::make_pair(0, 9));
    EXPECT_EQ(at(bytes, 2), std::make_pair(1, 0));
}

TEST(RImageUtilLayoutTest, DxtBlocksAreTheElements)
{
    // 64 x 64 DXT1: 16 x 16 blocks of 8 bytes.
    RImageDesc d;
    const int64_t size = d.init(0x81002, 64, 64);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // Each byte holds the number of its 8-byte block. The image has 2048 bytes, so the numbers run
    // from 0 to 255 and just fit.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i / 8);
    const std::vector<uint8_t> original = bytes;
    d.data = bytes.data();
    RImageElementLayout layout;
    ASSERT_TRUE(RImageUtil::elementLayout(layout, d));
    EXPECT_EQ(layout.elementsX, 16u);
    EXPECT_EQ(layout.elementsY, 16u);
    EXPECT_EQ(layout.bytesPerElement, 8u);
    EXPECT_EQ(layout.rowBytes, 128u);
    ASSERT_TRUE(RImageUtil::toMortonRowFirst(d));
    // Block 1 of the layout is the first block of the second block row.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(bytes[8 + k], 16);
    ASSERT_TRUE(RImageUtil::fromMortonRowFirst(d));
    EXPECT_EQ(bytes, original);
}

TEST(RImageUtilLayoutTest, RefusesWhatItCannotReorder)
{
    std::vector<uint8_t> bytes(48 * 4 * 4, 7);
    const std::vector<uint8_t> original = bytes;
    RImageDesc d;
    d.init(2, 48, 4);
    d.data = bytes.data();
    for (const LayoutPair& layout : kLayouts) {
        EXPECT_FALSE(layout.to(d)) << layout.name;
        EXPECT_FALSE(layout.from(d)) << layout.name;
    }
    d.init(43, 8, 8); // 4 bits a pixel
    d.data = bytes.data();
    for (const LayoutPair& layout : kLayouts)
        EXPECT_FALSE(layout.to(d)) << layout.name;
    EXPECT_EQ(bytes, original);
    RImageElementLayout el;
    // With two pixels in a byte, an element has no whole byte size to report.
    EXPECT_FALSE(RImageUtil::elementLayout(el, d));

    // The block rule does not fit images narrower than 8 elements and taller
    // than that: it would reach outside them.
    std::vector<uint8_t> tall(2 * 32 * 4, 5);
    d.init(2, 2, 32);
    d.data = tall.data();
    EXPECT_FALSE(RImageUtil::toBlockMorton(d));
    EXPECT_FALSE(RImageUtil::fromBlockMorton(d));
    // Row-first order accepts the same 2 x 32 image, so the refusals above come from the block
    // rule alone.
    EXPECT_TRUE(RImageUtil::toMortonRowFirst(d));
}

} // namespace
