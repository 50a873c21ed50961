/*
 * Writes small TGA files with a writer helper, opens them through the general image reader and
 * checks what comes back. create recognises the file; unpack then expands run-length packets or
 * colour-mapped indices; describe hands out the rows and the memory block that holds them. Plain
 * true-colour files skip the unpack step and are described in place. The last test feeds damaged
 * files and shows which step refuses them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/render/RImageFileReader.h"
#include "engine/render/RTgaReader.h"
#include "tests/support/ImageFixtures.h"
#include "tools/image/TgaWriter.h"

namespace {

using qx::test::makeBlock;
using qx::test::patternBytes;
using qx::test::topDownRows;
using qx::tools::TgaWriter;

constexpr int W = 9;
constexpr int H = 4;

// Pixels with runs in them, so that the run-length coder has both packet kinds.
std::vector<uint8_t> pixels(size_t bytesPerPixel, uint32_t seed)
{
    std::vector<uint8_t> p = patternBytes(W * H * bytesPerPixel, seed);
    // In each full group of 7 pixels, numbers 3 to 6 copy number 2, giving a run of five after two
    // single pixels. Number 2 is never overwritten itself, so the copy order does not matter.
    for (size_t i = 0; i < W * H; ++i)
        if (i % 7 >= 3)
            std::copy(p.begin() + static_cast<long>((i - i % 7 + 2) * bytesPerPixel),
                      p.begin() + static_cast<long>((i - i % 7 + 3) * bytesPerPixel), p.begin() + static_cast<long>(i * bytesPerPixel));
    return p;
}

TEST(RTgaReaderTest, TrueColourAndRunLength)
{
    struct Case {
        uint8_t type;
        uint8_t depth;
        bool topDown;
    };
    const Case cases[] = {{2, 24, false}, {2, 32, true}, {10, 24, true}, {10, 32, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " " << int(c.depth) << " " << c.topDown);
        TgaWriter::Options o;
        o.imageType = c.type;
        o.width = W;
        o.height = H;
        o.pixelDepth = c.depth;
        o.topDown = c.topDown;
        // A two-byte id moves the pixels away from the end of the 18-byte header, so a reader that
        // ignored its length would return shifted rows.
        o.id = {'i', 'd'};
        const std::vector<uint8_t> in = pixels(c.depth / 8u, c.type + c.depth);
        const rs_ptr<RMemBlock> block = makeBlock(TgaWriter::write(o, in.data()));
        rs_ptr<RImageFileReader> reader = RImageFileReader::create(block);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->getKind(), RIMAGE_FILE_TGA);
        EXPECT_EQ(reader->isPacked(), c.type == 10);
        EXPECT_EQ(reader->isBottomUp(), !c.topDown);
        EXPECT_EQ(reader->hasAlpha(), c.depth == 32);
        EXPECT_EQ(reader->getFormat(), 2u);
        EXPECT_EQ(reader->getPitch(), W * c.depth / 8);
        // unpack must succeed before describe for run-length files; with nothing packed it returns
        // false, which is no error for a plain file.
        if (c.type == 10)
            ASSERT_TRUE(reader->unpack(0, 4));
        else
            EXPECT_FALSE(reader->unpack(0, 4));
        RImageDesc desc;
        const rs_ptr<RMemBlock> held = reader->describe(desc);
        ASSERT_TRUE(held);
        // A plain file is described inside the file's own block, so the returned handle must be
        // kept while desc is used; unpacked rows live in another block.
        EXPECT_EQ(held.get() == block.get(), c.type == 2);
        EXPECT_EQ(desc.format, c.depth == 24 ? 21u : 1u);
        // Bottom-up rows are described by a negative pitch: 9 pixels of 3 bytes give -27, and
        // topDownRows undoes the order.
        EXPECT_EQ(desc.pitch, (c.topDown ? 1 : -1) * W * c.depth / 8);
        EXPECT_EQ(topDownRows(desc), in);
    }
}

TEST(RTgaReaderTest, GreyOpensButDoesNotDescribe)
{
    const std::vector<uint8_t> in = pixels(1, 8);
    for (uint8_t type : {3, 11}) {
        TgaWriter::Options o;
        o.imageType = type;
        o.width = W;
        o.height = H;
        o.pixelDepth = 8;
        rs_ptr<RImageFileReader> reader = RImageFileReader::create(makeBlock(TgaWriter::write(o, in.data())));
        ASSERT_TRUE(reader) << int(type);
        EXPECT_EQ(reader->getFormat(), 40u);
        if (type == 11) {
            ASSERT_TRUE(reader->unpack(0, 1));
            // The decoded rows keep the file's order (bottom-up here).
            const uint8_t* data = reader->getData();
            for (int y = 0; y < H; ++y)
                EXPECT_EQ(std::vector<uint8_t>(data + (H - 1 - y) * W, data + (H - y) * W),
                          std::vector<uint8_t>(in.begin() + y * W, in.begin() + (y + 1) * W));
        }
        RImageDesc desc;
        EXPECT_FALSE(reader->describe(desc));
    }
}

TEST(RTgaReaderTest, ColourMapped)
{
    std::vector<uint8_t> map = patternBytes(20 * 3, 6);
    for (uint8_t indexBits : {8, 16}) {
        SCOPED_TRACE(int(indexBits));
        std::vector<uint8_t> indices;
        std::vector<uint8_t> expected;
        for (int i = 0; i < W * H; ++i) {
            // 7 and 20 share no factor, so the 36 pixels use all 20 map entries.
            const uint8_t index = static_cast<uint8_t>((i * 7) % 20);
            indices.push_back(index);
            if (indexBits == 16)
                indices.push_back(0);
            expected.insert(expected.end(), map.begin() + index * 3, map.begin() + index * 3 + 3);
        }
        TgaWriter::Options o;
        o.imageType = 1;
        o.width = W;
        o.height = H;
        o.pixelDepth = indexBits;
        o.colourMap = map;
        o.colourMapEntryBits = 24;
        rs_ptr<RImageFileReader> reader = RImageFileReader::create(makeBlock(TgaWriter::write(o, indices.data())));
        ASSERT_TRUE(reader);
        // Not run-length coded, yet packed: unpack has to replace the indices with 24-bit colours
        // from the map.
        EXPECT_TRUE(reader->isPacked());
        EXPECT_EQ(reader->getBitsPerPixel(), 24);
        ASSERT_TRUE(reader->unpack(0, 4));
        RImageDesc desc;
        ASSERT_TRUE(reader->describe(desc));
        EXPECT_EQ(topDownRows(desc), expected);

        // An index past the colour map fails.
        indices[indexBits / 8 * 5] = 20;
        // Pixel 5 now has index 20, one past the last entry, 19. Opening the file still succeeds;
        // unpack is the step that refuses it.
        reader = RImageFileReader::create(makeBlock(TgaWriter::write(o, indices.data())));
        ASSERT_TRUE(reader);
        EXPECT_FALSE(reader->unpack(0, 4));
    }
}

TEST(RTgaReaderTest, BrokenFilesFail)
{
    const std::vector<uint8_t> in = pixels(3, 9);
    TgaWriter::Options o;
    o.width = W;
    o.height = H;
    std::vector<uint8_t> file = TgaWriter::write(o, in.data());
    file.pop_back();
    EXPECT_FALSE(RImageFileReader::create(makeBlock(file)));  // in-place rows short

    o.imageType = 10;
    file = TgaWriter::write(o, in.data());
    file.pop_back();
    rs_ptr<RImageFileReader> reader = RImageFileReader::create(makeBlock(file));
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->unpack(0, 4));                        // packets end early

    // Bytes after the packet that fills the image are not read.
    file = TgaWriter::write(o, in.data());
    file.push_back(0xFF);
    file.insert(file.end(), {1, 2, 3});
    reader = RImageFileReader::create(makeBlock(file));
    ASSERT_TRUE(reader);
    EXPECT_TRUE(reader->unpack(0, 4));

    // A packet running past the output ends decoding: a run of 2 pixels,
    // then a run of 128 that does not fit; the rest stays zero.
    file.resize(18);
    // The 18-byte header is kept and given new packets. 0x81 is a run of 1 + 1 = 2 pixels, 0xFF
    // one of 127 + 1 = 128, but 34 of the 36 pixels are left. The run is dropped whole and unpack
    // still returns true, unlike data that ends early.
    file.insert(file.end(), {0x81, 1, 2, 3, 0xFF, 4, 5, 6});
    reader = RImageFileReader::create(makeBlock(file));
    ASSERT_TRUE(reader);
    ASSERT_TRUE(reader->unpack(0, 4));
    std::vector<uint8_t> expected(W * H * 3, 0);
    const uint8_t run[] = {1, 2, 3, 1, 2, 3};
    std::copy(std::begin(run), std::end(run), expected.begin());
    EXPECT_EQ(std::vector<uint8_t>(reader->getData(), reader->getData() + expected.size()), expected);

    // Index widths outside 1 to 4 bytes, and pixels of no whole byte.
    o.imageType = 1;
    o.colourMap = patternBytes(30);
    o.pixelDepth = 40;
    // A 5-byte index passes create and fails in unpack, while the 4-bit true-colour file below is
    // refused by create.
    file = TgaWriter::write(o, std::vector<uint8_t>(W * H * 5, 0).data());
    reader = RImageFileReader::create(makeBlock(file));
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->unpack(0, 4));
    o.imageType = 2;
    o.pixelDepth = 4;
    EXPECT_FALSE(RImageFileReader::create(makeBlock(TgaWriter::write(o, in.data()))));
}

} // namespace
