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
    RtexWriter::Options options;
    std::vector<uint8_t> stored;
    Fixture()
    {
        options.width = 5;
        options.height = 3;
        options.textureWidth = 8;
        options.textureHeight = 4;
        options.format = 2;
        options.pitch = 36;
        stored = patternBytes(36 * 4, 4);
    }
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
    EXPECT_EQ(reader->getData(), block->data() + 32);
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
    EXPECT_FALSE(reader->unpackInto(buffer.data(), buffer.size()));
}

TEST(RRtexReaderTest, RefusesInconsistentHeaders)
{
    Fixture base;
    struct Case {
        const char* what;
        void (*change)(RtexWriter::Options&);
    };
    const Case cases[] = {
        {"data offset inside the header", [](RtexWriter::Options& o) { o.dataOffset = 16; }},
        {"rows narrower than the texture", [](RtexWriter::Options& o) { o.pitch = 31; }},
        {"image wider than the texture", [](RtexWriter::Options& o) { o.width = 9; }},
        {"image taller than the texture", [](RtexWriter::Options& o) { o.height = 5; }},
        {"more rows than data", [](RtexWriter::Options& o) { o.textureHeight = 5; }},
    };
    for (const Case& c : cases) {
        Fixture f;
        c.change(f.options);
        EXPECT_FALSE(RImageFileReader::create(makeBlock(f.file()))) << c.what;
    }
    // A data offset past the end of the file.
    std::vector<uint8_t> bytes = base.file();
    RByteWriter patch;
    patch.buffer() = bytes;
    patch.patchLE<uint32_t>(16, static_cast<uint32_t>(bytes.size() + 1));
    EXPECT_FALSE(RImageFileReader::create(makeBlock(patch.buffer())));
}

TEST(RRtexReaderTest, PackedDataThatDoesNotFit)
{
    // The RZ block holds fewer bytes than the stored image needs.
    Fixture f;
    f.options.packed = true;
    f.stored.resize(f.stored.size() - 1);
    rs_ptr<RImageFileReader> reader = RImageFileReader::create(makeBlock(f.file()));
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->unpack(0, 4));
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

TEST(RRtexReaderTest, CompressedFormatsCountBlocks)
{
    // An 8 x 8 DXT1 texture: 32 bytes of blocks, whatever the pitch says.
    RtexWriter::Options o;
    o.width = o.height = 8;
    o.format = 0x81002;
    o.pitch = 16;
    const std::vector<uint8_t> blocks = patternBytes(32);
    rs_ptr<RImageFileReader> reader = RImageFileReader::create(makeBlock(RtexWriter::write(o, blocks.data(), blocks.size())));
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->getBitsPerPixel(), 4);
    EXPECT_TRUE(reader->hasAlpha());
    EXPECT_FALSE(RImageFileReader::create(makeBlock(RtexWriter::write(o, blocks.data(), 31))));
}

} // namespace
