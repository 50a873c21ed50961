#include <gtest/gtest.h>

#include <vector>

#include "engine/core/RByteWriter.h"
#include "engine/render/RBmpReader.h"
#include "engine/render/RImageFileReader.h"
#include "tests/support/ImageFixtures.h"
#include "tools/image/BmpWriter.h"

namespace {

using qx::test::makeBlock;
using qx::test::patternBytes;
using qx::test::topDownRows;
using qx::tools::BmpWriter;
using Compression = BmpWriter::Compression;

constexpr int W = 7;
constexpr int H = 5;

BmpWriter::Options options(uint16_t bpp, Compression compression = Compression::None, bool topDown = false)
{
    BmpWriter::Options o;
    o.width = W;
    o.height = H;
    o.bitsPerPixel = bpp;
    o.compression = compression;
    o.topDown = topDown;
    return o;
}

// A decoded 16-bit image as words, top row first.
std::vector<uint16_t> words(const RImageDesc& desc)
{
    const std::vector<uint8_t> bytes = topDownRows(desc);
    std::vector<uint16_t> out(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return out;
}

uint16_t abgr4444(uint32_t bgra, bool opaque)
{
    const uint32_t b = bgra & 0xFF, g = (bgra >> 8) & 0xFF, r = (bgra >> 16) & 0xFF;
    return static_cast<uint16_t>((opaque ? 15 : 0) | ((b >> 4) << 4) | ((g >> 4) << 8) | ((r >> 4) << 12));
}

std::vector<uint32_t> palette(size_t count)
{
    std::vector<uint32_t> p(count);
    const std::vector<uint8_t> bytes = patternBytes(count * 4, 77);
    for (size_t i = 0; i < count; ++i)
        p[i] = bytes[4 * i] | (bytes[4 * i + 1] << 8) | (bytes[4 * i + 2] << 16) | (0x12u << 24);
    return p;
}

TEST(RBmpReaderTest, TrueColourInPlace)
{
    for (bool topDown : {false, true}) {
        SCOPED_TRACE(topDown);
        const std::vector<uint8_t> bgr = patternBytes(W * H * 3, 1);
        const rs_ptr<RMemBlock> block = makeBlock(BmpWriter::write(options(24, Compression::None, topDown), bgr.data()));
        rs_ptr<RImageFileReader> reader = RImageFileReader::create(block);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->getKind(), RIMAGE_FILE_BMP);
        EXPECT_FALSE(reader->isPacked());
        EXPECT_FALSE(reader->hasAlpha());
        EXPECT_EQ(reader->isBottomUp(), !topDown);
        EXPECT_EQ(reader->getPitch(), 24); // 21 bytes padded to 4
        EXPECT_EQ(reader->getFormat(), 21u);
        RImageDesc desc;
        EXPECT_EQ(reader->describe(desc).get(), block.get());
        EXPECT_EQ(desc.format, 21u);
        EXPECT_EQ(desc.pitch, topDown ? 24 : -24);
        EXPECT_EQ(topDownRows(desc), bgr);

        const std::vector<uint8_t> bgra = patternBytes(W * H * 4, 2);
        reader = RImageFileReader::create(makeBlock(BmpWriter::write(options(32, Compression::None, topDown), bgra.data())));
        ASSERT_TRUE(reader);
        EXPECT_TRUE(reader->hasAlpha());
        ASSERT_TRUE(reader->describe(desc));
        EXPECT_EQ(desc.format, 1u);
        EXPECT_EQ(topDownRows(desc), bgra);
    }
}

TEST(RBmpReaderTest, BitFields32LeaveTheFileAlone)
{
    BmpWriter::Options o = options(32, Compression::BitFields);
    o.masks[0] = 0xFF000000u;
    o.masks[1] = 0x00FF0000u;
    o.masks[2] = 0x0000FF00u;
    const std::vector<uint8_t> abgr = patternBytes(W * H * 4, 3);
    const std::vector<uint8_t> file = BmpWriter::write(o, abgr.data());
    std::vector<uint8_t> expected(abgr.size());
    for (size_t i = 0; i < abgr.size(); i += 4) {
        expected[i] = abgr[i + 1];
        expected[i + 1] = abgr[i + 2];
        expected[i + 2] = abgr[i + 3];
        expected[i + 3] = abgr[i];
    }
    // Read-only bytes, loaded twice: the reader converts into its own block.
    const rs_ptr<RMemBlock> block(new RMemBlock_unsafe(file.data(), static_cast<int32_t>(file.size())));
    for (int load = 0; load < 2; ++load) {
        rs_ptr<RImageFileReader> reader = RImageFileReader::create(block);
        ASSERT_TRUE(reader);
        EXPECT_FALSE(reader->isPacked());
        RImageDesc desc;
        const rs_ptr<RMemBlock> pixels = reader->describe(desc);
        ASSERT_TRUE(pixels);
        EXPECT_NE(pixels.get(), block.get());
        EXPECT_EQ(desc.format, 1u);
        EXPECT_EQ(topDownRows(desc), expected);
    }
    EXPECT_EQ(std::vector<uint8_t>(block->data(), block->data() + block->size()), file);
}

TEST(RBmpReaderTest, SixteenBitThroughMasks)
{
    std::vector<uint8_t> pixels = patternBytes(W * H * 2, 4);
    pixels[0] = 0xFF; // first pixel 0x7FFF
    pixels[1] = 0x7F;
    struct Case {
        Compression compression;
        uint32_t masks[3];
    };
    const Case cases[] = {
        {Compression::None, {0, 0, 0}},                      // 555 by default, no alpha
        {Compression::BitFields, {0xF800, 0x07E0, 0x001F}},  // 565: no bits left for alpha
        {Compression::BitFields, {0x0F00, 0x00F0, 0x000F}},  // 4444 with alpha in 0xF000
        {Compression::BitFields, {0x0003, 0x000C, 0x0000}},  // masks below 4 bits, no blue
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.masks[0]);
        BmpWriter::Options o = options(16, c.compression, true);
        std::copy(std::begin(c.masks), std::end(c.masks), o.masks);
        rs_ptr<RImageFileReader> reader = RImageFileReader::create(makeBlock(BmpWriter::write(o, pixels.data())));
        ASSERT_TRUE(reader);
        EXPECT_TRUE(reader->isPacked());
        EXPECT_EQ(reader->getFormat(), 31u);
        RImageDesc desc;
        EXPECT_FALSE(reader->describe(desc));
        ASSERT_TRUE(reader->unpack(0, 4));
        EXPECT_EQ(reader->getFormat(), 13u);
        EXPECT_EQ(reader->getBitsPerPixel(), 16);
        EXPECT_EQ(reader->getPitch(), 16);
        ASSERT_TRUE(reader->describe(desc));
        EXPECT_EQ(desc.format, 13u);
        const uint32_t m[3] = {c.compression == Compression::None ? 0x7C00u : c.masks[0],
                               c.compression == Compression::None ? 0x03E0u : c.masks[1],
                               c.compression == Compression::None ? 0x001Fu : c.masks[2]};
        const uint32_t alphaMask = c.compression == Compression::None ? 0 : ~(m[0] | m[1] | m[2]) & 0xFFFF;
        const auto top4 = [](uint32_t v, uint32_t mask) -> uint32_t {
            if (!mask)
                return 0;
            int high = 31;
            while (!(mask >> high))
                --high;
            const int shift = high - 3;
            return ((shift >= 0 ? (v & mask) >> shift : (v & mask) << -shift)) & 15;
        };
        const std::vector<uint16_t> got = words(desc);
        for (int i = 0; i < W * H; ++i) {
            const uint32_t v = pixels[2 * i] | (pixels[2 * i + 1] << 8);
            const uint32_t a = !alphaMask || (v & alphaMask) ? 15 : 0;
            ASSERT_EQ(got[i], a | (top4(v, m[2]) << 4) | (top4(v, m[1]) << 8) | (top4(v, m[0]) << 12)) << i;
        }
        if (c.compression == Compression::None) {
            EXPECT_EQ(got[0], 0xFFFF);
        }
    }
}

TEST(RBmpReaderTest, PalettedImagesUnpackTo4444)
{
    struct Case {
        uint16_t bpp;
        Compression compression;
        size_t paletteSize;
        uint32_t headerCount;
        bool topDown;
    };
    const Case cases[] = {
        {8, Compression::None, 256, 0, false},
        {8, Compression::None, 256, 0, true},
        {8, Compression::None, 40, 40, false},   // indices past the palette stay opaque black
        {4, Compression::None, 16, 0, false},
        {4, Compression::None, 16, 0, true},
        {8, Compression::Rle8, 256, 0, false},
        {4, Compression::Rle4, 16, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bpp << " " << static_cast<int>(c.compression) << " " << c.paletteSize << " " << c.topDown);
        BmpWriter::Options o = options(c.bpp, c.compression, c.topDown);
        o.palette = palette(c.paletteSize);
        o.paletteCount = c.headerCount;
        std::vector<uint8_t> indices = patternBytes(W * H, 5);
        for (size_t i = 0; i < indices.size(); ++i) {
            indices[i] = static_cast<uint8_t>(indices[i] % (c.bpp == 4 ? 16 : 64));
            if (i % 5 < 2)
                indices[i] = indices[i - i % 5]; // some runs for the run-length coder
        }
        indices[3] = 0;
        const rs_ptr<RMemBlock> block = makeBlock(BmpWriter::write(o, indices.data()));
        const std::vector<uint8_t> before(block->data(), block->data() + block->size());
        for (int load = 0; load < 2; ++load) {
            rs_ptr<RImageFileReader> reader = RImageFileReader::create(block);
            ASSERT_TRUE(reader);
            EXPECT_TRUE(reader->isPacked());
            EXPECT_EQ(reader->getFormat(), c.compression != Compression::None ? 0xFF000u : c.bpp == 8 ? 100u : 110u);
            ASSERT_TRUE(reader->unpack(0, 4));
            RImageDesc desc;
            ASSERT_TRUE(reader->describe(desc));
            EXPECT_EQ(desc.pitch, c.topDown ? 16 : -16);
            const std::vector<uint16_t> got = words(desc);
            for (int i = 0; i < W * H; ++i) {
                const uint8_t index = indices[i];
                const uint32_t entry = index < o.palette.size() ? o.palette[index] : 0;
                ASSERT_EQ(got[i], abgr4444(entry, index != 0)) << i;
            }
        }
        EXPECT_EQ(std::vector<uint8_t>(block->data(), block->data() + block->size()), before);
    }
}

TEST(RBmpReaderTest, RunLengthEscapes)
{
    // 4 x 3, RLE8: a run, a move right by 1 and up by 1, a literal run, end
    // of image. Unpainted pixels keep entry 0's colour.
    BmpWriter::Options o = options(8, Compression::Rle8);
    o.width = 4;
    o.height = 3;
    o.palette = palette(8);
    RByteWriter rle;
    for (uint8_t b : {2, 5, 0, 2, 1, 1, 0, 3, 6, 7, 1, 0, 0, 1})
        rle.u8(b);
    o.encoded = rle.buffer();
    rs_ptr<RImageFileReader> reader = RImageFileReader::create(makeBlock(BmpWriter::write(o, nullptr)));
    ASSERT_TRUE(reader);
    ASSERT_TRUE(reader->unpack(0, 4));
    RImageDesc desc;
    ASSERT_TRUE(reader->describe(desc));
    const std::vector<uint16_t> got = words(desc);
    const uint16_t e0 = abgr4444(o.palette[0], false);
    const auto e = [&](int i) { return abgr4444(o.palette[i], true); };
    // Bottom row (y 2): 5 5 . .; middle row (y 1): . . . 6 then wraps; top row: 7 1 . .
    const std::vector<uint16_t> expected = {e(7), e(1), e0, e0, e0, e0, e0, e(6), e(5), e(5), e0, e0};
    EXPECT_EQ(got, expected);

    // The same stream cut short fails.
    o.encoded.resize(5);
    reader = RImageFileReader::create(makeBlock(BmpWriter::write(o, nullptr)));
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->unpack(0, 4));
}

TEST(RBmpReaderTest, UnusableAndRefusedKinds)
{
    const std::vector<uint8_t> bits(W * H, 1);
    BmpWriter::Options o = options(1);
    o.palette = palette(2);
    rs_ptr<RImageFileReader> reader = RImageFileReader::create(makeBlock(BmpWriter::write(o, bits.data())));
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->isPacked());
    RImageDesc desc;
    EXPECT_FALSE(reader->describe(desc));
    EXPECT_FALSE(reader->unpack(0, 4));

    o = options(8, Compression::BitFields);
    reader = RImageFileReader::create(makeBlock(BmpWriter::write(o, bits.data())));
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->getFormat(), 100u);
    EXPECT_FALSE(reader->unpack(0, 4));

    o = options(2);
    EXPECT_FALSE(RImageFileReader::create(makeBlock(BmpWriter::write(o, bits.data()))));
    o = options(24, Compression::Rle4);
    o.encoded = {0, 1};
    EXPECT_TRUE(RImageFileReader::create(makeBlock(BmpWriter::write(o, nullptr))));
}

TEST(RBmpReaderTest, OffsetsAndSizesAreChecked)
{
    const std::vector<uint8_t> bgr = patternBytes(W * H * 3, 1);
    const std::vector<uint8_t> good = BmpWriter::write(options(24), bgr.data());
    ASSERT_TRUE(RImageFileReader::create(makeBlock(good)));

    const auto patched = [&](size_t at, uint32_t value) {
        RByteWriter w;
        w.buffer() = good;
        w.patchLE<uint32_t>(at, value);
        return w.buffer();
    };
    EXPECT_FALSE(RImageFileReader::create(makeBlock(patched(10, static_cast<uint32_t>(good.size() + 1)))));  // data offset
    EXPECT_FALSE(RImageFileReader::create(makeBlock(patched(10, 60))));   // rows run past the end
    EXPECT_FALSE(RImageFileReader::create(makeBlock(patched(22, 6))));    // one row more than stored
    EXPECT_FALSE(RImageFileReader::create(makeBlock(patched(18, 0x80000000u))));
    EXPECT_FALSE(RImageFileReader::create(makeBlock(patched(18, 70000))));

    // A palette that runs past the end of the file.
    BmpWriter::Options o = options(8);
    o.palette = palette(4);
    o.paletteCount = 200;
    const std::vector<uint8_t> idx(W * H, 1);
    EXPECT_FALSE(RImageFileReader::create(makeBlock(BmpWriter::write(o, idx.data()))));
}

} // namespace
