/*
 * Tests of how RTEX image files are opened, described and unpacked. A test sets options,
 * RtexWriter turns them and a byte pattern into a file in memory, and RImageFileReader::create
 * gives a reader or an empty pointer. Raw pixels are used in place inside the file's block, while
 * packed ones have no data pointer until unpack has run. The later tests fix which faults stop
 * create and which show up only at the unpack.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/RByteWriter.h"
#include "engine/render/RImageFileReader.h"
#include "engine/render/RRtexReader.h"
#include "tests/support/ImageFixtures.h"
#include "tools/image/RtexWriter.h"

namespace {

using qx::test::makeBlock;
using qx::test::patternBytes;
using qx::test::topDownRows;
using qx::tools::RtexWriter;

// A 5 x 3 RGBA image in an 8 x 4 stored image with 36-byte rows.
struct Fixture {
    // Tests change these two fields after construction; file() reads them when it is called, so a
    // change must come before that call.
    RtexWriter::Options options;
    std::vector<uint8_t> stored;
    Fixture()
    {
        options.width = 5;
        options.height = 3;
        options.textureWidth = 8;
        options.textureHeight = 4;
        options.format = 2;
        // Eight pixels of 4 bytes take 32 bytes, so a pitch of 36 leaves 4 bytes of padding after
        // each row. Code that stepped by the width instead of the pitch would read wrong rows from
        // the second one on.
        options.pitch = 36;
        stored = patternBytes(36 * 4, 4);
    }
    // Cuts the visible image out of the stored one: 3 rows of 5 x 4 = 20 bytes, starting at bytes
    // 0, 36 and 72. The padding, the last three columns and the fourth row stay out.
    std::vector<uint8_t> expectedImage() const
    {
        std::vector<uint8_t> out;
        for (int y = 0; y < 3; ++y)
            out.insert(out.end(), stored.begin() + y * 36, stored.begin() + y * 36 + 20);
        return out;
    }
    std::vector<uint8_t> file() const { return RtexWriter::write(options, stored.data(), stored.size()); }
};

TEST(RRtexReaderTest, RawPixelsInPlace)
{
    Fixture f;
    const rs_ptr<RMemBlock> block = makeBlock(f.file());
    rs_ptr<RImageFileReader> reader = RImageFileReader::create(block);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->getKind(), RIMAGE_FILE_RTEX);
    EXPECT_FALSE(reader->isPacked());
    EXPECT_TRUE(reader->hasAlpha());
    EXPECT_FALSE(reader->isBottomUp());
    EXPECT_EQ(reader->getWidth(), 5);
    EXPECT_EQ(reader->getHeight(), 3);
    EXPECT_EQ(reader->getTextureWidth(), 8);
    EXPECT_EQ(reader->getTextureHeight(), 4);
    EXPECT_EQ(reader->getBitsPerPixel(), 32);
    EXPECT_EQ(reader->getPitch(), 36);
    EXPECT_EQ(reader->getFormat(), 2u);
    // The pixels start 32 bytes into the file, and the equal addresses show that they were not
    // copied.
    EXPECT_EQ(reader->getData(), block->data() + 32);
    // Raw pixels have nothing to unpack, so the call reports failure.
    EXPECT_FALSE(reader->unpack(0, 4));
    RImageDesc desc;
    EXPECT_EQ(reader->describe(desc).get(), block.get());
    EXPECT_EQ(desc.pitch, 36);
    EXPECT_EQ(topDownRows(desc), f.expectedImage());
}

TEST(RRtexReaderTest, PackedPixelsUnpack)
{
    Fixture f;
    f.options.packed = true;
    f.options.pitch = -36; // the absolute value is used
    rs_ptr<RImageFileReader> reader = RImageFileReader::create(makeBlock(f.file()));
    ASSERT_TRUE(reader);
    EXPECT_TRUE(reader->isPacked());
    EXPECT_EQ(reader->getData(), nullptr);
    RImageDesc desc;
    reader->describe(desc);
    EXPECT_EQ(desc.data, nullptr);

    // Straight into a buffer: one byte short fails, the exact size succeeds
    // and leaves the reader packed.
    std::vector<uint8_t> buffer(f.stored.size(), 0);
    // The size needed is that of the stored image with its padding, 36 x 4 = 144 bytes, not the 60
    // bytes of the visible image.
    EXPECT_FALSE(reader->unpackInto(buffer.data(), buffer.size() - 1));
    ASSERT_TRUE(reader->unpackInto(buffer.data(), buffer.size()));
    EXPECT_EQ(buffer, f.stored);
    EXPECT_TRUE(reader->isPacked());

    ASSERT_TRUE(reader->unpack(0, 16));
    EXPECT_FALSE(reader->isPacked());
    const rs_ptr<RMemBlock> pixels = reader->describe(desc);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(desc.data, pixels->data());
    EXPECT_EQ(desc.pitch, 36);
    EXPECT_EQ(topDownRows(desc), f.expectedImage());
    // After unpack the reader no longer counts as packed, so unpackInto refuses even a buffer of
    // the right size.
    EXPECT_FALSE(reader->unpackInto(buffer.data(), buffer.size()));
}

TEST(RRtexReaderTest, RefusesInconsistentHeaders)
{
    Fixture base;
    struct Case {
        const char* what;
        void (*change)(RtexWriter::Options&);
    };
    // Each entry breaks one rule of the fixture: 31 bytes cannot hold a 32-byte row, a width of 9
    // or a height of 5 exceeds the 8 x 4 texture, and 5 rows of 36 bytes need 180 where 144 are
    // stored.
    const Case cases[] = {
        {"data offset inside the header", [](RtexWriter::Options& o) { o.dataOffset = 16; }},
        {"rows narrower than the texture", [](RtexWriter::Options& o) { o.pitch = 31; }},
        {"image wider than the texture", [](RtexWriter::Options& o) { o.width = 9; }},
        {"image taller than the texture", [](RtexWriter::Options& o) { o.height = 5; }},
        {"more rows than data", [](RtexWriter::Options& o) { o.textureHeight = 5; }},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps one change from carrying over into the next.
        Fixture f;
        c.change(f.options);
        EXPECT_FALSE(RImageFileReader::create(makeBlock(f.file()))) << c.what;
    }
    // A data offset past the end of the file.
    std::vector<uint8_t> bytes = base.file();
    RByteWriter patch;
    patch.buffer() = bytes;
    // The data offset is the 32-bit field at byte 16 of the header. It is patched in the finished
    // file, so the rest of the header stays valid.
    patch.patchLE<uint32_t>(16, static_cast<uint32_t>(bytes.size() + 1));
    EXPECT_FALSE(RImageFileReader::create(makeBlock(patch.buffer())));
}

TEST(RRtexReaderTest, PackedDataThatDoesNotFit)
{
    // The RZ block holds fewer bytes than the stored image needs.
    Fixture f;
    f.options.packed = true;
    // 143 bytes are stored where 36 x 4 = 144 are needed. The file still opens, because the
    // shortfall shows only at the unpack.
    f.stored.resize(f.stored.size() - 1);
    rs_ptr<RImageFileReader> reader = RImageFileReader::create(makeBlock(f.file()));
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->unpack(0, 4));
    // 200 bytes are more than the image needs, so the refusal is due to the data and not to the
    // buffer.
    std::vector<uint8_t> buffer(200);
    EXPECT_FALSE(reader->unpackInto(buffer.data(), buffer.size()));

    // A corrupt stream.
    Fixture g;
    g.options.packed = true;
    std::vector<uint8_t> bytes = g.file();
    bytes[bytes.size() - 6] ^= 0x55;
    reader = RImageFileReader::create(makeBlock(bytes));
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->unpack(0, 4));
    EXPECT_FALSE(reader->unpackInto(buffer.data(), buffer.size()));
}

// Every class: the pitch must hold a texture row (a DXT row of blocks spans
// four pixel rows) and the data must hold |pitch| x the texture's rows.
TEST(RRtexReaderTest, PitchAndDataOfEveryClass)
{
    struct Case {
        uint32_t format;
        uint16_t width, height;
        int16_t pitch;
        size_t bytes;
        bool opens;
    };
    // For format 0x81002 at 8 x 8, a row of two blocks takes 16 bytes, which is 4 for each of its
    // four pixel rows, and 4 x 8 rows = 32 bytes. A 6 x 6 image is rounded up to whole blocks and
    // needs the same 32; 4 x 6 = 24 is too little.
    const Case cases[] = {
        {0x81002, 8, 8, 4, 32, true},
        {0x81002, 8, 8, -4, 32, true},
        {0x81002, 8, 8, 8, 32, false},   // rows reach byte 60
        {0x81002, 8, 8, 3, 32, false},   // narrower than a row
        {0x81002, 8, 8, 4, 31, false},
        {0x81014, 8, 8, 8, 32, false},
        {0x84002, 8, 8, 8, 64, true},
        {0x84002, 8, 8, 16, 64, false},
        {0x1014, 8, 8, 4, 32, true},
        {0x1014, 8, 8, 8, 32, false},
        {0x11014, 8, 8, 8, 32, false},
        {0x12002, 8, 8, 2, 16, true},
        {0x12002, 8, 8, 8, 16, false},
        {0x81002, 6, 6, 4, 32, true},    // partial blocks: two rows of two
        {0x81002, 6, 6, 3, 32, false},   // a row of blocks needs 16 bytes
        {0x81002, 6, 6, 4, 24, false},   // the last row of blocks is cut
        {0x84002, 8, 5, 8, 64, true},
        {0x84002, 8, 5, 8, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.format << std::dec << " " << c.width << "x" << c.height
                                        << " pitch " << c.pitch << " bytes " << c.bytes);
        RtexWriter::Options o;
        o.width = c.width;
        o.height = c.height;
        o.format = c.format;
        o.pitch = c.pitch;
        const std::vector<uint8_t> blocks = patternBytes(c.bytes);
        rs_ptr<RImageFileReader> reader =
            RImageFileReader::create(makeBlock(RtexWriter::write(o, blocks.data(), blocks.size())));
        EXPECT_EQ(static_cast<bool>(reader), c.opens);
        if (reader && c.format == 0x81002) {
            EXPECT_EQ(reader->getBitsPerPixel(), 4);
            EXPECT_TRUE(reader->hasAlpha());
        }
        o.packed = true;
        // Packed, a bad pitch is refused at once, short data at the unpack.
        reader = RImageFileReader::create(makeBlock(RtexWriter::write(o, blocks.data(), blocks.size())));
        // When create has refused the file, the && stops before the empty pointer is used, so both
        // kinds of refusal compare as false.
        EXPECT_EQ(reader && reader->unpack(0, 4), c.opens);
    }
}

} // namespace
