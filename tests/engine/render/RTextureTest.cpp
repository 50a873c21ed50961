/*
 * Exercises a texture that keeps a pixel image in memory beside a GL texture object. Set-up picks
 * a pixel code and size, allocates both sides and marks the texture dirty; writes change the
 * memory image, and a later upload sends it to GL, where the tests read it back and compare.
 * Further tests load BMP, PNG and RTEX files into the same image and follow a texture's deletion
 * through the keep-alive list. The work needs a live GL context, so the fixture checks for one
 * before a test runs.
 */
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/app/RKeepAliveList.h"
#include "engine/core/RWeakPtr.h"
#include "engine/render/RGlCaps.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RImageUtil.h"
#include "engine/render/RTexture.h"
#include "tests/support/GlCallRecorder.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/ImageFixtures.h"
#include "tools/image/BmpWriter.h"
#include "tools/image/PngWriter.h"
#include "tools/image/RtexWriter.h"

namespace {

using qx::test::GlTestContext;
using qx::test::makeBlock;
using qx::test::patternBytes;
using qx::tools::RtexWriter;

class RTextureTest : public ::testing::Test {
protected:
    void SetUp() override { QX_REQUIRE_GL_CONTEXT(); }
};

// The texture's pixel image, row by row, as GL would read it back.
std::vector<uint8_t> pixelImage(const RTexture& texture)
{
    return std::vector<uint8_t>(texture.pixels(), texture.pixels() + texture.dataSize());
}

// Level 0 of the texture in its own GL format and type, rows tight.
std::vector<uint8_t> readBack(const RTexture& texture)
{
    std::vector<uint8_t> bytes(texture.dataSize());
    // Tight rows need a pack alignment of 1. At GL's default of 4, the 903-byte rows of a 301-wide
    // 24-bit texture would start 904 bytes apart and run past the end of this buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, texture.glName());
    glGetTexImage(GL_TEXTURE_2D, 0, texture.glFormat(), texture.glType(), bytes.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return bytes;
}

// Lays out an image description and points it at the caller's vector, resized to the byte count
// that init returns. The description owns nothing: the vector must outlive it and must not be
// resized while it is in use.
RImageDesc descOf(uint32_t format, int width, int height, std::vector<uint8_t>& bytes)
{
    RImageDesc desc;
    const int64_t size = desc.init(format, width, height);
    bytes.resize(static_cast<size_t>(size));
    desc.data = bytes.data();
    return desc;
}

} // namespace

TEST_F(RTextureTest, SetupChoosesTheImageFormatAndSize)
{
    // The request can carry flags on top of the code. 0x11002 and 0x484002 round both sizes up to
    // a power of two, so 300 x 200 becomes 512 x 256 with 2048-byte rows, 524288 bytes in all;
    // 0x200015 keeps 7 x 3 and ends as code 21, which is 0x15.
    struct Case {
        int32_t width, height;
        uint32_t requested;
        uint32_t code;
        uint16_t textureWidth, textureHeight;
        uint32_t pitch, dataSize;
        uint8_t bitsPerPixel;
        bool compressed;
    };
    // The compressed pitch comes from the block row: 128 pixels are 32 blocks of 16 bytes, 512
    // bytes, and a quarter of that is 128. Below block size the data is not pitch times height: 1
    // x 2 has pitch 4 and 2 rows, yet stores 16 bytes.
    const Case cases[] = {
        {300, 200, 2, 2, 300, 200, 1200, 240000, 32, false},
        {300, 200, 0x11002, 1, 512, 256, 2048, 524288, 32, false},
        {100, 60, 0x484002, 0x84002, 128, 64, 128, 8192, 8, true},
        {64, 64, 0x481002, 0x81002, 64, 64, 32, 2048, 4, true},
        // Narrower or shorter than a block: whole blocks all the same.
        {2, 2, 0x481002, 0x81002, 2, 2, 2, 8, 4, true},
        {1, 2, 0x482002, 0x82002, 1, 2, 4, 16, 8, true},
        {2, 1, 0x484002, 0x84002, 2, 1, 4, 16, 8, true},
        {7, 3, 0x200015, 21, 7, 3, 21, 63, 24, false},
        {5, 2, 32, 32, 5, 2, 30, 60, 48, false},
    };
    for (const Case& c : cases) {
        RTexture texture;
        ASSERT_TRUE(texture.createWithFormat(c.width, c.height, c.requested, true)) << std::hex << c.requested;
        EXPECT_EQ(texture.format(), c.code) << std::hex << c.requested;
        EXPECT_EQ(texture.textureWidth(), c.textureWidth) << std::hex << c.requested;
        EXPECT_EQ(texture.textureHeight(), c.textureHeight) << std::hex << c.requested;
        EXPECT_EQ(texture.imageWidth(), c.width) << std::hex << c.requested;
        EXPECT_EQ(texture.imageHeight(), c.height) << std::hex << c.requested;
        EXPECT_EQ(texture.pitch(), c.pitch) << std::hex << c.requested;
        EXPECT_EQ(texture.dataSize(), c.dataSize) << std::hex << c.requested;
        EXPECT_EQ(texture.bitsPerPixel(), c.bitsPerPixel) << std::hex << c.requested;
        EXPECT_EQ(texture.isCompressed(), c.compressed) << std::hex << c.requested;
        EXPECT_NE(texture.pixels(), nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(texture.pixels()) % 128, 0u);
        EXPECT_NE(texture.glName(), 0u);
        EXPECT_TRUE(texture.isDirty());
        EXPECT_EQ(texture.filter(), RTEXTURE_FILTER_LINEAR);
        EXPECT_EQ(texture.wrap(), RTEXTURE_WRAP_CLAMP);
        int32_t w = 0;
        int32_t h = 0;
        GlTestContext::textureSize(texture.glName(), w, h);
        EXPECT_EQ(w, c.textureWidth);
        EXPECT_EQ(h, c.textureHeight);
    }
}

TEST_F(RTextureTest, SizesAreClampedBeforeThePowerOfTwoStep)
{
    // The limit is a global shared with the other tests, so it is restored before the first
    // assertion; a failed ASSERT returns from the test at once and would leave 48 behind.
    const uint16_t saved = RGlCaps::maxTextureSize;
    RGlCaps::maxTextureSize = 48;
    RTexture texture;
    const bool made = texture.createWithFormat(100, 20, 0x11002, true);
    RGlCaps::maxTextureSize = saved;
    ASSERT_TRUE(made);
    // 100 is cut to 48 and then rounded up to 64, so the texture may exceed the limit while the
    // image keeps the clamped 48. 20 is under the limit and rounds to 32.
    EXPECT_EQ(texture.textureWidth(), 64);
    EXPECT_EQ(texture.textureHeight(), 32);
    EXPECT_EQ(texture.imageWidth(), 48);
    EXPECT_EQ(texture.imageHeight(), 20);
}

TEST_F(RTextureTest, FormatsWithoutACodeFailAndLeaveTheTextureEmpty)
{
    // These numbers map to code 0 in toPixelFormat, so create must fail and leave neither an image
    // nor a GL name. 12 is among them: loadImage takes it as "keep the file's format", but create
    // has no file to take a format from.
    for (const RTextureFormat format : {6u, 8u, 10u, 13u, 12u}) {
        RTexture texture;
        EXPECT_FALSE(texture.create(16, 16, format, true)) << format;
        EXPECT_EQ(texture.pixels(), nullptr) << format;
        EXPECT_EQ(texture.glName(), 0u) << format;
    }
    RTexture texture;
    ASSERT_TRUE(texture.create(8, 8, 0, true));
    // A failed set-up has released the previous image.
    EXPECT_FALSE(texture.createWithFormat(8, 8, 41, true));
    EXPECT_EQ(texture.pixels(), nullptr);
    EXPECT_EQ(texture.glName(), 0u);
}

TEST_F(RTextureTest, FormatNumbersAndAlphaFormats)
{
    // Indexed by format number: format 2 is code 21, and 0 marks a number with no code. The two
    // numberings must not be mixed: create takes the format number, createWithFormat the code.
    const uint32_t codes[] = {1, 10, 21, 30, 32, 40, 0, 50, 0, 60, 0, 100, 0, 0};
    for (RTextureFormat f = 0; f < 14; ++f)
        EXPECT_EQ(RTexture::toPixelFormat(f), codes[f]) << f;

    struct Case {
        RTextureFormat format;
        bool alpha;
    };
    const Case cases[] = {{0, true}, {1, true}, {2, false}, {3, false}, {5, false}, {7, true}, {9, true}, {11, true}};
    for (const Case& c : cases) {
        RTexture texture(4, 4, c.format, true);
        EXPECT_EQ(texture.hasAlphaFormat(), c.alpha) << c.format;
    }
}

// Every upload format reads back from GL as the pixel image holds it. All
// textures are set up before any is uploaded, so each upload must set its
// own row alignment: the 301-wide 24-bit rows are tight.
TEST_F(RTextureTest, EveryFormatReadsBackEqualToItsImage)
{
    struct Case {
        uint32_t code;
        int32_t width, height;
    };
    const Case cases[] = {
        {1, 5, 3},  {2, 5, 3},  {3, 5, 3},  {4, 5, 3},  {10, 5, 3}, {11, 5, 3}, {12, 5, 3},
        {13, 5, 3}, {20, 5, 3}, {21, 301, 3}, {30, 5, 3}, {31, 5, 3}, {32, 5, 3}, {40, 5, 3},
        {50, 5, 3}, {60, 5, 3}, {100, 5, 3},
    };
    std::vector<rs_ptr<RTexture>> textures;
    for (const Case& c : cases) {
        rs_ptr<RTexture> texture(new RTexture());
        ASSERT_TRUE(texture->createWithFormat(c.width, c.height, c.code, true)) << c.code;
        std::vector<uint8_t> bytes = patternBytes(texture->dataSize(), c.code);
        // The odd bytes are the high halves of little-endian half floats. The mask 0x3B clears the
        // sign, the top exponent bit and the lowest one, so the exponent can never be all ones,
        // the mark of infinity and NaN, and the values stay below 1.0.
        if (c.code == 32) {
            // Finite half floats only: NaN payloads need not survive.
            for (size_t i = 1; i < bytes.size(); i += 2)
                bytes[i] &= 0x3B;
        }
        texture->beginPixelWrite();
        std::memcpy(texture->pixels(), bytes.data(), bytes.size());
        texture->endPixelWrite();
        textures.push_back(texture);
    }
    for (const rs_ptr<RTexture>& texture : textures)
        EXPECT_TRUE(texture->upload());
    for (const rs_ptr<RTexture>& texture : textures)
        EXPECT_EQ(readBack(*texture), pixelImage(*texture)) << texture->format();
}

TEST_F(RTextureTest, CompressedFormatsReadBackTheirBlocks)
{
    // Size 8 gives four blocks, 32 bytes for 0x81002 and 64 for the other two; size 2 is smaller
    // than a block but still stores a full one, 8 or 16 bytes.
    for (const int32_t size : {8, 2}) {
        for (const uint32_t code : {0x81002u, 0x82002u, 0x84002u}) {
            RTexture texture;
            ASSERT_TRUE(texture.createWithFormat(size, size, code, true));
            const std::vector<uint8_t> blocks = patternBytes(texture.dataSize(), code);
            texture.beginPixelWrite();
            std::memcpy(texture.pixels(), blocks.data(), blocks.size());
            texture.endPixelWrite();
            ASSERT_TRUE(texture.upload());
            EXPECT_EQ(GlTestContext::readCompressedTexture(texture.glName()), blocks)
                << std::hex << code << " " << size;
        }
    }
}

TEST_F(RTextureTest, APendingChangeUploadsOnTheNextBindOnly)
{
    RTexture texture;
    // Recording starts before set-up so that the glTexImage2D that allocates the GL storage is
    // counted; the totals below build on that one.
    qx::test::GlCallRecorder recorder;
    ASSERT_TRUE(texture.create(4, 4, 0, true));
    EXPECT_EQ(recorder.count("glTexImage2D"), 1u);

    std::vector<uint8_t> bytes;
    const RImageDesc red = descOf(1, 4, 4, bytes);
    RImageUtil::fillRect(red, 0, 0, 4, 4, 0xFF0000FF);
    EXPECT_TRUE(texture.writeImage(0, 0, red, 4, 4));
    EXPECT_TRUE(texture.writeImage(1, 1, red, 2, 2));
    EXPECT_EQ(recorder.count("glTexImage2D"), 1u);
    EXPECT_TRUE(texture.isDirty());

    EXPECT_TRUE(texture.upload());
    EXPECT_FALSE(texture.isDirty());
    // The first upload cleared the dirty mark, so the second has nothing to send and says so by
    // returning false.
    EXPECT_FALSE(texture.upload());
    EXPECT_EQ(recorder.count("glTexImage2D"), 2u);
    EXPECT_EQ(GlTestContext::readTexture(texture.glName(), GL_BGRA, GL_UNSIGNED_BYTE), pixelImage(texture));

    texture.clear();
    EXPECT_TRUE(texture.upload());
    EXPECT_EQ(GlTestContext::readTexture(texture.glName(), GL_BGRA, GL_UNSIGNED_BYTE), std::vector<uint8_t>(64, 0));

    // Despite its name this gives up the memory image too. Afterwards clear may still be called,
    // upload and writeImage return false, and the glTexImage2D count stays at 3: one for set-up
    // and two for uploads.
    texture.releaseGpu();
    EXPECT_EQ(texture.glName(), 0u);
    EXPECT_EQ(texture.pixels(), nullptr);
    texture.clear();
    EXPECT_FALSE(texture.upload());
    EXPECT_FALSE(texture.writeImage(0, 0, red, 4, 4));
    EXPECT_EQ(recorder.count("glTexImage2D"), 3u);
    EXPECT_EQ(recorder.count("glDeleteTextures"), 1u);
}

TEST_F(RTextureTest, WriteAndReadConvertAndClip)
{
    RTexture texture;
    ASSERT_TRUE(texture.create(8, 4, 0, true));
    std::vector<uint8_t> sourceBytes;
    const RImageDesc source = descOf(2, 6, 6, sourceBytes);
    RImageUtil::fillRect(source, 0, 0, 6, 6, 0xFF8040F0);
    uint16_t written[2] = {0, 0};
    EXPECT_TRUE(texture.writeImage(5, 1, source, 6, 6, written));
    // The 6 x 6 source at (5, 1) of an 8 x 4 texture is cut to 8 - 5 = 3 columns and 4 - 1 = 3
    // rows; written reports the cut size.
    EXPECT_EQ(written[0], 3);
    EXPECT_EQ(written[1], 3);
    EXPECT_FALSE(texture.isWriting());
    // Stored as B, G, R, A.
    EXPECT_EQ(texture.pixels()[texture.pitch() + 20], 0x80);

    std::vector<uint8_t> outBytes;
    // A 3 x 2 window that starts one column left of the written area. The first pixel of each row
    // comes back as zero, which also shows that set-up leaves the image zeroed.
    const RImageDesc out = descOf(2, 3, 2, outBytes);
    EXPECT_TRUE(texture.readImage(out, 4, 1, 3, 2));
    // Column 4 was not written.
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 0xF0, 0x40, 0x80, 0xFF, 0xF0, 0x40, 0x80, 0xFF,
                                           0, 0, 0, 0, 0xF0, 0x40, 0x80, 0xFF, 0xF0, 0x40, 0x80, 0xFF};
    EXPECT_EQ(outBytes, expected);
}

TEST_F(RTextureTest, PixelScaleDividesTheSizes)
{
    RTexture texture;
    ASSERT_TRUE(texture.createWithFormat(300, 200, 0x11002, true));
    texture.setPixelScale(2.0f, 4.0f);
    EXPECT_FLOAT_EQ(texture.scaledImageWidth(), 150.0f);
    EXPECT_FLOAT_EQ(texture.scaledImageHeight(), 50.0f);
    EXPECT_FLOAT_EQ(texture.scaledTextureWidth(), 256.0f);
    EXPECT_FLOAT_EQ(texture.scaledTextureHeight(), 64.0f);
    texture.setFilter(RTEXTURE_FILTER_NEAREST);
    texture.setWrap(RTEXTURE_WRAP_MIRROR);
    EXPECT_EQ(texture.filter(), RTEXTURE_FILTER_NEAREST);
    EXPECT_EQ(texture.wrap(), RTEXTURE_WRAP_MIRROR);
}

TEST_F(RTextureTest, DefaultTextures)
{
    const rs_ptr<RTexture> white = RTexture::createSolid16(0xFFFFFFFF);
    const rs_ptr<RTexture> clear = RTexture::createSolid16(0);
    const rs_ptr<RTexture> checker = RTexture::createChecker128(0xFF000000, 0xFFFFFFFF);
    ASSERT_TRUE(white && clear && checker);
    EXPECT_EQ(white->format(), 10u);
    EXPECT_EQ(white->wrap(), RTEXTURE_WRAP_REPEAT);
    EXPECT_EQ(white->filter(), RTEXTURE_FILTER_LINEAR);
    EXPECT_TRUE(white->isDirty());
    EXPECT_EQ(pixelImage(*white), std::vector<uint8_t>(512, 0xFF));
    EXPECT_EQ(pixelImage(*clear), std::vector<uint8_t>(512, 0));
    EXPECT_EQ(checker->textureWidth(), 128);

    // RGBA 4444 words: white FF FF, opaque black 00 F0.
    std::vector<uint8_t> bytes;
    const RImageDesc out = descOf(10, 1, 1, bytes);
    struct Pixel {
        int x, y;
        bool white;
    };
    // The points fit squares of 8 pixels, white where the square's column plus row is even: (127,
    // 112) lies in square 15, 14, whose sum 29 is odd, so it is black. The second colour argument
    // is the one at the origin.
    for (const Pixel p : {Pixel{0, 0, true}, Pixel{8, 0, false}, Pixel{8, 8, true}, Pixel{127, 112, false}}) {
        ASSERT_TRUE(checker->readImage(out, p.x, p.y, 1, 1));
        EXPECT_EQ(bytes, (p.white ? std::vector<uint8_t>{0xFF, 0xFF} : std::vector<uint8_t>{0x00, 0xF0}))
            << p.x << "," << p.y;
    }
}

TEST_F(RTextureTest, LoadImageByKindAndFormat)
{
    // A 24-bit BMP, a PNG and RTEX files of codes 2 and 21.
    qx::tools::BmpWriter::Options bmp;
    bmp.width = 3;
    bmp.height = 2;
    const std::vector<uint8_t> bgr = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    qx::tools::PngWriter::Options png;
    png.width = 3;
    png.height = 2;
    png.colourType = 6;
    const std::vector<uint8_t> rgba = patternBytes(24, 7);
    RtexWriter::Options rtex2;
    rtex2.width = 3;
    rtex2.height = 2;
    rtex2.format = 2;
    rtex2.pitch = 12;
    RtexWriter::Options rtex21 = rtex2;
    rtex21.format = 21;
    rtex21.pitch = 9;
    rtex21.packed = true;

    // Format 12 keeps what the file holds: an RTEX stays in its code, 2 or 21, while the BMP and
    // PNG pixels arrive as code 1. A lower number converts, as 1 gives code 10 and 0 gives code 1.
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        RTextureFormat format;
        uint32_t code;
        bool alpha;
    };
    const Case cases[] = {
        {"bmp as stored", qx::tools::BmpWriter::write(bmp, bgr.data()), 12, 1, false},
        {"bmp as 4444", qx::tools::BmpWriter::write(bmp, bgr.data()), 1, 10, false},
        {"png as stored", qx::tools::PngWriter::write(png, rgba.data(), 12), 12, 1, true},
        {"rtex as stored", RtexWriter::write(rtex2, rgba.data(), rgba.size()), 12, 2, true},
        {"rtex converted", RtexWriter::write(rtex2, rgba.data(), rgba.size()), 0, 1, true},
        {"packed rtex as stored", RtexWriter::write(rtex21, bgr.data(), bgr.size()), 12, 21, false},
    };
    for (const Case& c : cases) {
        RTexture texture;
        ASSERT_TRUE(texture.loadImage(makeBlock(c.file), c.format, true)) << c.name;
        EXPECT_EQ(texture.format(), c.code) << c.name;
        // This follows the source, not the target format: the BMP lands in codes 1 and 10, which
        // can hold alpha, and still reports none.
        EXPECT_EQ(texture.hasAlpha(), c.alpha) << c.name;
        EXPECT_EQ(texture.imageWidth(), 3) << c.name;
        EXPECT_EQ(texture.imageHeight(), 2) << c.name;
        EXPECT_TRUE(texture.isDirty()) << c.name;
    }

    // The pixels arrive: the BMP's bottom-up B, G, R rows as BGRA.
    RTexture texture;
    ASSERT_TRUE(texture.loadImage(makeBlock(cases[0].file), 12, true));
    const std::vector<uint8_t> expected = {1, 2, 3, 0xFF, 4, 5, 6, 0xFF, 7, 8, 9, 0xFF,
                                           10, 11, 12, 0xFF, 13, 14, 15, 0xFF, 16, 17, 18, 0xFF};
    EXPECT_EQ(pixelImage(texture), expected);
}

// An RTEX whose rows are longer than the texture's is converted row by row,
// not copied as one block.
TEST_F(RTextureTest, AnRtexWithWiderRowsIsCopiedRowByRow)
{
    // Rows are stored 16 bytes apart, but 3 pixels of 4 bytes need 12, which is the texture's
    // pitch, so each stored row ends in 4 bytes that must be dropped.
    RtexWriter::Options options;
    options.width = 3;
    options.height = 2;
    options.format = 2;
    options.pitch = 16;
    const std::vector<uint8_t> stored = patternBytes(32, 3);
    for (const bool packed : {false, true}) {
        options.packed = packed;
        RTexture texture;
        ASSERT_TRUE(texture.loadImage(makeBlock(RtexWriter::write(options, stored.data(), stored.size())), 12, true));
        std::vector<uint8_t> expected(stored.begin(), stored.begin() + 12);
        expected.insert(expected.end(), stored.begin() + 16, stored.begin() + 28);
        EXPECT_EQ(pixelImage(texture), expected) << packed;
    }

    // Compressed rows are a quarter of a row of blocks: 8 DXT5 pixels take 8
    // bytes a row, so blocks stored at that pitch are taken whole.
    RtexWriter::Options dxt;
    dxt.width = 8;
    dxt.height = 8;
    dxt.format = 0x84002;
    dxt.pitch = 8;
    const std::vector<uint8_t> blocks = patternBytes(64, 9);
    RTexture texture;
    ASSERT_TRUE(texture.loadImage(makeBlock(RtexWriter::write(dxt, blocks.data(), blocks.size())), 12, true));
    EXPECT_TRUE(texture.isCompressed());
    EXPECT_EQ(pixelImage(texture), blocks);

    // A pitch whose rows run past the stored blocks is refused, never read.
    dxt.width = 5;
    dxt.height = 4;
    dxt.pitch = 32767;
    RTexture refused;
    EXPECT_FALSE(refused.loadImage(makeBlock(RtexWriter::write(dxt, blocks.data(), 20)), 12, true));
}

TEST_F(RTextureTest, LoadImageFailures)
{
    RtexWriter::Options options;
    options.width = 4;
    options.height = 4;
    options.format = 2;
    options.pitch = 16;
    options.packed = true;
    // More packed bytes than the texture holds.
    const std::vector<uint8_t> tooBig = patternBytes(16 * 4 + 64, 5);
    // The header describes 4 x 4 pixels of 4 bytes, 64 bytes, while the packed data opens out to
    // 128; the load must fail instead of writing past the image.
    const std::vector<uint8_t> packedTooBig = RtexWriter::write(options, tooBig.data(), tooBig.size());
    RtexWriter::Options plain = options;
    // Unpacked and with the right 64 bytes, so in the "format 6" case the file itself is sound and
    // the failure comes from format 6 having no code.
    plain.packed = false;
    const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1};

    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        RTextureFormat format;
    };
    const Case cases[] = {
        {"short", {'R', 'T', 'E', 'X', 0, 0}, 12},
        {"jpeg", jpeg, 12},
        {"unknown", std::vector<uint8_t>(64, 0x55), 12},
        {"truncated rtex", std::vector<uint8_t>(packedTooBig.begin(), packedTooBig.begin() + 36), 12},
        {"format 6", RtexWriter::write(plain, tooBig.data(), 64), 6},
        {"packed too big for the texture", packedTooBig, 12},
    };
    for (const Case& c : cases) {
        RTexture texture;
        EXPECT_FALSE(texture.loadImage(makeBlock(c.file), c.format, true)) << c.name;
    }
    RTexture texture;
    EXPECT_FALSE(texture.loadImage(nullptr, 12, true));
}

// The frame end that deletes a texture nothing but itself holds, by the
// graphic context's keep-alive frames when the texture was made.
TEST_F(RTextureTest, KeepAliveFramesDecideTheFrameEndThatDeletes)
{
    // With a count of 1, the first frame end after the last handle goes lowers it to 0 and the
    // second deletes; with 0 the first one deletes. Taken up again after frame 1, the texture
    // outlives all four.
    struct Case {
        int32_t keepAlive;
        bool heldAgain;
        int deletedAtFrame; // 0: survives four frame ends
    };
    const Case cases[] = {{1, false, 2}, {0, false, 1}, {1, true, 0}};
    for (const Case& c : cases) {
        RGraphicContext context;
        context.setKeepAliveFrames(c.keepAlive);
        rs_ptr<RTexture> texture(new RTexture());
        ASSERT_TRUE(texture->create(4, 4, 0, true));
        EXPECT_EQ(texture->keepAliveCount(), c.keepAlive);
        // A weak pointer watches for the deletion without holding the texture, which would stop
        // the countdown.
        const RWeakPtr<RTexture> weak(texture);
        // Held from outside, a frame end leaves it alone.
        RKeepAliveList::textures().releaseIdle();
        EXPECT_EQ(texture->keepAliveCount(), c.keepAlive);
        texture.reset();
        int deletedAt = 0;
        rs_ptr<RTexture> again;
        for (int frame = 1; frame <= 4 && !deletedAt; ++frame) {
            RKeepAliveList::textures().releaseIdle();
            // The handle from lock is a temporary that is gone once the condition is evaluated, so
            // the test itself does not hold the texture at the next frame end.
            if (!weak.lock())
                deletedAt = frame;
            else if (c.heldAgain && frame == 1)
                again = weak.lock();
        }
        EXPECT_EQ(deletedAt, c.deletedAtFrame) << c.keepAlive << " " << c.heldAgain;
    }
}
