/*
 * Builds BMP files in memory with BmpWriter, decodes them and compares the pixels with values
 * worked out here. The 24-bit and 32-bit images can be described as soon as they are open, while
 * 16-bit, paletted and run-length ones must be unpacked first and come out as 16-bit words.
 * Comparisons go through topDownRows, so the expected data is the same for both row orders.
 * Damaged input is tested at two stages: bad headers, masks and offsets stop create, while a
 * broken run-length stream shows up in unpack.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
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

// Seven pixels leave a remainder at the end of a row: 21 bytes of 24-bit data are padded to 24, 14
// bytes of 16-bit data to 16, and a 4-bit row ends in half a byte.
constexpr int W = 7;
constexpr int H = 5;

// Sets the fields that the tests share; masks, palette, header size and encoded stream keep the
// writer's defaults until a test fills them in.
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
    // The low byte comes first, so the bytes 0x34 0x12 make the word 0x1234.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return out;
}

// Packs a palette entry the way unpack is expected to: alpha in the low 4 bits, then blue, green
// and red, with the high 4 bits of each colour kept. The entry 0x12C08040 gives 0xC84F when opaque
// and 0xC840 when not. The entry's own top byte plays no part.
uint16_t abgr4444(uint32_t bgra, bool opaque)
{
    const uint32_t b = bgra & 0xFF, g = (bgra >> 8) & 0xFF, r = (bgra >> 16) & 0xFF;
    return static_cast<uint16_t>((opaque ? 15 : 0) | ((b >> 4) << 4) | ((g >> 4) << 8) | ((r >> 4) << 12));
}

// The fourth byte of an entry is set to 0x12, neither 0 nor 255, so a reader that took alpha from
// the palette would fail the comparisons.
std::vector<uint32_t> palette(size_t count)
{
    std::vector<uint32_t> p(count);
    const std::vector<uint8_t> bytes = patternBytes(count * 4, 77);
    for (size_t i = 0; i < count; ++i)
        p[i] = bytes[4 * i] | (bytes[4 * i + 1] << 8) | (bytes[4 * i + 2] << 16) | (0x12u << 24);
    return p;
}

// Uncompressed 24-bit and 32-bit pixels are used where they lie in the file, in both row orders.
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
        // Getting the same block back shows that no pixels were copied.
        EXPECT_EQ(reader->describe(desc).get(), block.get());
        EXPECT_EQ(desc.format, 21u);
        // A bottom-up file stores its lowest row first. The description therefore starts at the
        // last stored row, 4 * 24 = 96 bytes into the pixels, and steps backwards.
        EXPECT_EQ(desc.pitch, topDown ? 24 : -24);
        EXPECT_EQ(topDownRows(desc), bgr);

        const std::vector<uint8_t> bgra = patternBytes(W * H * 4, 2);
        // No local variable holds this block, so the reader has to keep it alive for describe.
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
    // The three masks leave the low byte uncovered, and that byte is the alpha. In file order a
    // pixel is alpha, blue, green, red.
    o.masks[0] = 0xFF000000u;
    o.masks[1] = 0x00FF0000u;
    o.masks[2] = 0x0000FF00u;
    const std::vector<uint8_t> abgr = patternBytes(W * H * 4, 3);
    const std::vector<uint8_t> file = BmpWriter::write(o, abgr.data());
    std::vector<uint8_t> expected(abgr.size());
    // Moves alpha from the front to the back: the file bytes 11 22 33 44 must come out as 22 33 44
    // 11.
    for (size_t i = 0; i < abgr.size(); i += 4) {
        expected[i] = abgr[i + 1];
        expected[i + 1] = abgr[i + 2];
        expected[i + 2] = abgr[i + 3];
        expected[i + 3] = abgr[i];
    }
    // Read-only bytes, loaded twice: the reader converts into its own block.
    const rs_ptr<RMemBlock> block(new RMemBlock_unsafe(file.data(), static_cast<int32_t>(file.size())));
    // Had the first load rotated the bytes in place, the second would rotate them again and miss
    // the expected values.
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

// 16-bit pixels of any mask layout are reduced to 4 bits a colour, and alpha to all or nothing.
TEST(RBmpReaderTest, SixteenBitThroughMasks)
{
    std::vector<uint8_t> pixels = patternBytes(W * H * 2, 4);
    pixels[0] = 0xFF; // first pixel 0x7FFF
    pixels[1] = 0x7F;
    struct Case {
        Compression compression;
        uint32_t masks[3];
        uint32_t infoSize = 40;
        uint32_t alphaMask = 0; // in headers of 56 bytes and more
    };
    const Case cases[] = {
        {Compression::None, {0, 0, 0}},                      // 555 by default, no alpha
        {Compression::BitFields, {0xF800, 0x07E0, 0x001F}},  // 565: no bits left for alpha
        {Compression::BitFields, {0x0F00, 0x00F0, 0x000F}},  // 4444 with alpha in 0xF000
        {Compression::BitFields, {0x0003, 0x000C, 0x0000}},  // masks below 4 bits, no blue
        {Compression::BitFields, {0x7C00, 0x03E0, 0x001F}, 56, 0},      // the header says opaque
        {Compression::BitFields, {0x7C00, 0x03E0, 0x001F}, 124, 0x8000}, // the header's alpha bit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.masks[0] << " " << c.infoSize);
        BmpWriter::Options o = options(16, c.compression, true);
        std::copy(std::begin(c.masks), std::end(c.masks), o.masks);
        o.infoSize = c.infoSize;
        o.alphaMask = c.alphaMask;
        rs_ptr<RImageFileReader> reader = RImageFileReader::create(makeBlock(BmpWriter::write(o, pixels.data())));
        ASSERT_TRUE(reader);
        EXPECT_TRUE(reader->isPacked());
        EXPECT_EQ(reader->getFormat(), 31u);
        RImageDesc desc;
        // There is no description to be had until unpack has run; the reported format then changes
        // from 31 to 13.
        EXPECT_FALSE(reader->describe(desc));
        ASSERT_TRUE(reader->unpack(0, 4));
        EXPECT_EQ(reader->getFormat(), 13u);
        EXPECT_EQ(reader->getBitsPerPixel(), 16);
        EXPECT_EQ(reader->getPitch(), 16);
        ASSERT_TRUE(reader->describe(desc));
        EXPECT_EQ(desc.format, 13u);
        // An uncompressed file carries no masks, so the 555 defaults stand in for the zeros of the
        // case.
        const uint32_t m[3] = {c.compression == Compression::None ? 0x7C00u : c.masks[0],
                               c.compression == Compression::None ? 0x03E0u : c.masks[1],
                               c.compression == Compression::None ? 0x001Fu : c.masks[2]};
        // A header of 56 bytes or more has the last word on alpha, even when its mask is zero. A
        // shorter one leaves alpha to the bits no colour covers: masks 0x0F00, 0x00F0 and 0x000F
        // give 0xF000, while 565 covers everything and gives 0.
        const uint32_t alphaMask = c.compression == Compression::None ? 0
            : c.infoSize >= 56                                    ? c.alphaMask
                                                                  : ~(m[0] | m[1] | m[2]) & 0xFFFF;
        // Moves the highest bit of the mask to bit 3. Mask 0x7C00 ends at bit 14, so the value
        // shifts right by 11 and loses its lowest bit. Mask 0x0003 ends at bit 1, so the value
        // shifts left by 2 and a full 3 becomes 12, not 15.
        const auto top4 = [](uint32_t v, uint32_t mask) -> uint32_t {
            // Without this exit the search below would never find a set bit and would shift by a
            // negative count.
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
            // One set alpha bit is enough for full alpha, and without an alpha mask the pixel is
            // opaque. Under the 4444 masks 0x1234 becomes 0x234F.
            const uint32_t a = !alphaMask || (v & alphaMask) ? 15 : 0;
            ASSERT_EQ(got[i], a | (top4(v, m[2]) << 4) | (top4(v, m[1]) << 8) | (top4(v, m[0]) << 12)) << i;
        }
        // The first pixel, 0x7FFF, has its colour bits full and bit 15 clear. It must still be
        // opaque, as bit 15 is not alpha in a plain 555 file.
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
            // Indices stay below 64, which the 256-entry palettes cover and the 40-entry one does
            // not, so that case meets indices without an entry.
            indices[i] = static_cast<uint8_t>(indices[i] % (c.bpp == 4 ? 16 : 64));
            if (i % 5 < 2)
                indices[i] = indices[i - i % 5]; // some runs for the run-length coder
        }
        // Makes sure that at least one pixel uses index 0, the transparent one.
        indices[3] = 0;
        const rs_ptr<RMemBlock> block = makeBlock(BmpWriter::write(o, indices.data()));
        const std::vector<uint8_t> before(block->data(), block->data() + block->size());
        // The second load reads the same block, so a reader that unpacked over the file's bytes
        // would be caught here or by the comparison after the loop.
        for (int load = 0; load < 2; ++load) {
            rs_ptr<RImageFileReader> reader = RImageFileReader::create(block);
            ASSERT_TRUE(reader);
            EXPECT_TRUE(reader->isPacked());
            // Run-length files report one format for both depths; the plain ones are told apart by
            // their depth.
            EXPECT_EQ(reader->getFormat(), c.compression != Compression::None ? 0xFF000u : c.bpp == 8 ? 100u : 110u);
            ASSERT_TRUE(reader->unpack(0, 4));
            RImageDesc desc;
            ASSERT_TRUE(reader->describe(desc));
            // Seven 16-bit pixels take 14 bytes, padded to 16. Unpacking keeps the row order of
            // the file, so the sign still follows topDown.
            EXPECT_EQ(desc.pitch, c.topDown ? 16 : -16);
            const std::vector<uint16_t> got = words(desc);
            for (int i = 0; i < W * H; ++i) {
                const uint8_t index = indices[i];
                // Index 45 with 40 entries reads as a zero entry but keeps its alpha, giving
                // 0x000F. Index 0 keeps its entry's colour and loses its alpha.
                const uint32_t entry = index < o.palette.size() ? o.palette[index] : 0;
                ASSERT_EQ(got[i], abgr4444(entry, index != 0)) << i;
            }
        }
        EXPECT_EQ(std::vector<uint8_t>(block->data(), block->data() + block->size()), before);
    }
}

// Large images expand through the table of index pairs; a width of 8k + 3
// leaves a tail of single lookups and padding in every row.
TEST(RBmpReaderTest, LargePalettedImageUnpacksEveryIndex)
{
    BmpWriter::Options o = options(8);
    o.width = 515;
    o.height = 512;
    o.palette = palette(200);
    std::vector<uint8_t> indices = patternBytes(size_t{515} * 512, 9);
    // Plants the values 0 to 255 at every seventh pixel, so each possible index occurs. Those from
    // 200 up lie past the palette and must give opaque black.
    for (size_t i = 0; i < 256; ++i)
        indices[i * 7] = static_cast<uint8_t>(i);
    const rs_ptr<RMemBlock> block = makeBlock(BmpWriter::write(o, indices.data()));
    rs_ptr<RImageFileReader> reader = RImageFileReader::create(block);
    ASSERT_TRUE(reader);
    ASSERT_TRUE(reader->unpack(0, 16));
    RImageDesc desc;
    ASSERT_TRUE(reader->describe(desc));
    // 515 pixels of 2 bytes make 1030, padded to 1032.
    EXPECT_EQ(desc.pitch, -1032);
    const std::vector<uint16_t> got = words(desc);
    for (size_t i = 0; i < indices.size(); ++i) {
        const uint8_t index = indices[i];
        const uint32_t entry = index < o.palette.size() ? o.palette[index] : 0;
        ASSERT_EQ(got[i], abgr4444(entry, index != 0)) << i;
    }
}

TEST(RBmpReaderTest, RunLengthEscapes)
{
    // 4 x 3, RLE8: a run, a move right by 1 and up by 1, a literal run whose
    // last two pixels pass the row's end, end of image. Unpainted pixels keep
    // entry 0's colour.
    BmpWriter::Options o = options(8, Compression::Rle8);
    o.width = 4;
    o.height = 3;
    o.palette = palette(8);
    // Read in pairs: 2 5 paints two pixels; 0 2 1 1 moves from x 2 to x 3 in the row above; 0 3
    // announces the literals 6 7 1, followed by a 0 that pads them to an even length; 0 1 ends the
    // image. Only the 6 still fits in its row.
    o.encoded = {2, 5, 0, 2, 1, 1, 0, 3, 6, 7, 1, 0, 0, 1};
    rs_ptr<RImageFileReader> reader = RImageFileReader::create(makeBlock(BmpWriter::write(o, nullptr)));
    ASSERT_TRUE(reader);
    ASSERT_TRUE(reader->unpack(0, 4));
    RImageDesc desc;
    ASSERT_TRUE(reader->describe(desc));
    const std::vector<uint16_t> got = words(desc);
    // Unpainted pixels are index 0, so they carry its colour with zero alpha.
    const uint16_t e0 = abgr4444(o.palette[0], false);
    const auto e = [&](int i) { return abgr4444(o.palette[i], true); };
    // Bottom row (y 2): 5 5 . .; middle row (y 1): . . . 6; top row untouched.
    const std::vector<uint16_t> expected = {e0, e0, e0, e0, e0, e0, e0, e(6), e(5), e(5), e0, e0};
    EXPECT_EQ(got, expected);

    // The same stream cut short fails.
    o.encoded.resize(5);
    // Five bytes stop inside the move, before its vertical step. The file still opens, since the
    // stream is not decoded until unpack.
    reader = RImageFileReader::create(makeBlock(BmpWriter::write(o, nullptr)));
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->unpack(0, 4));
}

// Crafted run-length streams, each the smallest that showed a fault: the
// decoded image, top row first, as palette indices (0 where nothing was
// painted).
TEST(RBmpReaderTest, RunLengthAtTheRowsEnd)
{
    struct Case {
        const char* what;
        Compression compression;
        int32_t width, height;
        std::vector<uint8_t> stream;
        std::vector<uint8_t> expected;
    };
    // Position matters at the row's end. In the first case a run and a move of 2 reach x 4 in a
    // row of 4; the end-of-row code must then go up one row, not two, or the run of 2s would land
    // too high. In the RLE4 case, 5 0x12 alternates 1 2 1 and drops the last two pixels.
    const Case cases[] = {
        {"a delta onto the row's end, then end of row", Compression::Rle8, 4, 3,
         {2, 1, 0, 2, 2, 0, 0, 0, 4, 2, 0, 1}, {0, 0, 0, 0, 2, 2, 2, 2, 1, 1, 0, 0}},
        {"a run past the row's end", Compression::Rle8, 3, 2, {4, 1, 0, 0, 3, 2, 0, 1}, {2, 2, 2, 1, 1, 1}},
        {"a literal past the row's end keeps its padding", Compression::Rle8, 1, 2,
         {0, 3, 1, 3, 3, 0, 0, 0, 1, 2, 0, 1}, {2, 1}},
        {"an RLE4 run past the row's end", Compression::Rle4, 3, 2, {5, 0x12, 0, 0, 3, 0x33, 0, 1}, {3, 3, 3, 1, 2, 1}},
        {"a delta past the right edge", Compression::Rle8, 2, 2, {0, 2, 255, 0, 2, 1, 0, 0, 1, 2, 0, 1}, {2, 0, 0, 0}},
        {"a delta past the last row", Compression::Rle8, 2, 2, {1, 1, 0, 2, 0, 255, 2, 2, 0, 1}, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BmpWriter::Options o = options(c.compression == Compression::Rle8 ? 8 : 4, c.compression);
        o.width = c.width;
        o.height = c.height;
        o.palette = palette(16);
        o.encoded = c.stream;
        rs_ptr<RImageFileReader> reader = RImageFileReader::create(makeBlock(BmpWriter::write(o, nullptr)));
        ASSERT_TRUE(reader);
        // Pixels that fall outside the image are dropped and decoding goes on; unlike a stream
        // that is cut short, this is no failure.
        ASSERT_TRUE(reader->unpack(0, 4));
        RImageDesc desc;
        ASSERT_TRUE(reader->describe(desc));
        std::vector<uint16_t> expected;
        for (uint8_t index : c.expected)
            expected.push_back(abgr4444(o.palette[index], index != 0));
        EXPECT_EQ(words(desc), expected);
    }
}

// Encoders that run over the row's padding: every row a literal of the
// row's pixels and then its padding up to a multiple of 4, decoded like the
// uncompressed twin.
TEST(RBmpReaderTest, RunLengthOverThePaddingMatchesTheUncompressedTwin)
{
    // Widths 1 and 3 pad to 4, 17 pads to 20, and 301 pads to 304, too long for a single literal.
    for (int32_t width : {1, 3, 17, 301}) {
        for (Compression compression : {Compression::Rle8, Compression::Rle4}) {
            SCOPED_TRACE(testing::Message() << width << " " << static_cast<int>(compression));
            const bool fourBit = compression == Compression::Rle4;
            std::vector<uint8_t> indices = patternBytes(static_cast<size_t>(width) * 2, 11);
            // Keeps indices in 1 to 15, which fits 4 bits and leaves out 0, so a pixel the decoder
            // failed to paint cannot pass for a painted one.
            for (uint8_t& i : indices)
                i = static_cast<uint8_t>(i % 15 + 1);
            const int32_t padded = (width + 3) / 4 * 4;
            std::vector<uint8_t> stream;
            // Run-length rows are written bottom row first, so row 1 precedes row 0.
            for (int32_t y = 1; y >= 0; --y) {
                stream.push_back(0);
                // The count is one byte. 252 is the largest multiple of 4 it can hold, and it
                // gives an even number of data bytes at both depths: 252 for RLE8, 126 for RLE4.
                stream.push_back(static_cast<uint8_t>(std::min(padded, 252)));
                const size_t start = stream.size();
                for (int32_t x = 0; x < std::min(padded, 252); x += fourBit ? 2 : 1) {
                    // Positions beyond the width get index 9, which the decoder must drop instead
                    // of carrying it into the next row.
                    const auto at = [&](int32_t px) -> uint8_t { return px < width ? indices[y * width + px] : 9; };
                    stream.push_back(fourBit ? static_cast<uint8_t>((at(x) << 4) | at(x + 1)) : at(x));
                }
                if ((stream.size() - start) % 2)
                    stream.push_back(0);
                // What a literal of 252 cannot hold follows as runs of one pixel, 49 of them at
                // width 301.
                for (int32_t x = 252; x < width; ++x) {
                    stream.push_back(1);
                    // An RLE4 run byte holds two alternating indices; multiplying by 17 puts the
                    // same one in both halves, so 5 becomes 0x55.
                    stream.push_back(static_cast<uint8_t>(fourBit ? indices[y * width + x] * 17 : indices[y * width + x]));
                }
                // In narrower rows the literal already covered the padding. Here it follows as a
                // run, 3 pixels at width 301, that begins exactly at the row's end.
                if (width > 252) {
                    stream.push_back(padded - width);
                    stream.push_back(9);
                }
                stream.push_back(0);
                // The code 0 0 ends a row; after the last row, y 0, 0 1 ends the image.
                stream.push_back(y == 0 ? 1 : 0);
            }
            BmpWriter::Options o = options(fourBit ? 4 : 8, compression);
            o.width = width;
            o.height = 2;
            o.palette = palette(16);
            o.encoded = stream;
            rs_ptr<RImageFileReader> rle = RImageFileReader::create(makeBlock(BmpWriter::write(o, nullptr)));
            // The twin keeps the size and palette and drops the stream, so the two files differ
            // only in how the indices are stored.
            o.compression = Compression::None;
            o.encoded.clear();
            rs_ptr<RImageFileReader> plain = RImageFileReader::create(makeBlock(BmpWriter::write(o, indices.data())));
            ASSERT_TRUE(rle && plain);
            ASSERT_TRUE(rle->unpack(0, 4) && plain->unpack(0, 4));
            RImageDesc a, b;
            ASSERT_TRUE(rle->describe(a) && plain->describe(b));
            EXPECT_EQ(words(a), words(b));
        }
    }
}

// One reader object opens two files in turn, so values of the first must not show through in the
// second.
TEST(RBmpReaderTest, ReopenedReaderAnswersTheNewFile)
{
    const std::vector<uint8_t> bgr = patternBytes(W * H * 3, 1);
    BmpWriter::Options rle = options(8, Compression::Rle8);
    rle.palette = palette(4);
    // The stream ends the image at once, which is enough for unpack to succeed.
    rle.encoded = {0, 1};
    const rs_ptr<RBmpReader> reader(new RBmpReader());
    ASSERT_TRUE(reader->open(makeBlock(BmpWriter::write(options(24), bgr.data()))));
    EXPECT_EQ(reader->getPitch(), 24);
    ASSERT_TRUE(reader->open(makeBlock(BmpWriter::write(rle, nullptr))));
    // Run-length data has no fixed row size, so the pitch is 0 until unpack; a 24 here would be
    // left over from the first file.
    EXPECT_EQ(reader->getPitch(), 0);
    EXPECT_EQ(reader->getBitsPerPixel(), 8);
    ASSERT_TRUE(reader->unpack(0, 4));
    EXPECT_EQ(reader->getPitch(), 16);
    reader->close();
    EXPECT_EQ(reader->getPitch(), 0);
    EXPECT_EQ(reader->getWidth(), 0);
}

// Longer information headers: the palette follows the header, whatever its
// size, and must end before the pixel data.
TEST(RBmpReaderTest, PaletteFollowsTheInformationHeader)
{
    std::vector<uint8_t> indices = patternBytes(W * H, 6);
    for (uint8_t& i : indices)
        i %= 16;
    const auto file = [&](uint32_t infoSize, uint32_t headerCount) {
        BmpWriter::Options o = options(8);
        o.infoSize = infoSize;
        // The comparison with the twin relies on the palette coming out the same in each call.
        o.palette = palette(16);
        o.paletteCount = headerCount;
        return BmpWriter::write(o, indices.data());
    };
    const auto decode = [](const std::vector<uint8_t>& bytes) {
        rs_ptr<RImageFileReader> reader = RImageFileReader::create(makeBlock(bytes));
        RImageDesc desc;
        // A failure at any stage gives an empty vector, which is why the twin's size is asserted
        // before others are compared with it: two failures would be equal.
        if (!reader || !reader->unpack(0, 4) || !reader->describe(desc))
            return std::vector<uint16_t>();
        return words(desc);
    };
    const std::vector<uint16_t> twin = decode(file(40, 16));
    ASSERT_EQ(twin.size(), static_cast<size_t>(W * H));
    // The palette starts at 14 plus the header size, so at byte 54 for the twin and at 138 for the
    // longest header. The decoded image must not depend on that.
    for (uint32_t infoSize : {52u, 56u, 108u, 124u}) {
        SCOPED_TRACE(infoSize);
        EXPECT_EQ(decode(file(infoSize, 16)), twin);
    }

    struct Refused {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Overwrites one little-endian 32-bit field of the 40-byte-header file: byte 10 holds the data
    // offset, 14 the header size and 46 the number of palette entries.
    const auto patched = [&](size_t at, uint32_t value) {
        RByteWriter v;
        v.buffer() = file(40, 16);
        v.patchLE<uint32_t>(at, value);
        return v.buffer();
    };
    // Sixteen entries fill bytes 54 to 117. A data offset of 114 cuts into the last one, and a
    // count of 0 stands for 256 entries, which would run on to byte 1078.
    const Refused refused[] = {
        {"an OS/2 header of 12 bytes", patched(14, 12)},
        {"a header of 39 bytes", patched(14, 39)},
        {"a palette past the data offset", patched(10, 54 + 16 * 4 - 4)},
        {"a header count past the data offset", file(108, 17)},
        {"the default 256 entries past the data offset", patched(46, 0)},
    };
    for (const Refused& r : refused)
        EXPECT_FALSE(RImageFileReader::create(makeBlock(r.bytes))) << r.what;
}

// The same 32-bit pixels under several mask layouts decode to equal B, G,
// R, A bytes; bad masks are refused.
TEST(RBmpReaderTest, BitFields32FollowTheirMasks)
{
    const std::vector<uint8_t> bgra = patternBytes(W * H * 4, 8);
    struct Layout {
        const char* what;
        uint32_t infoSize;
        uint32_t masks[4]; // red, green, blue, alpha
        bool opaque;       // the alpha mask given is zero
    };
    const Layout layouts[] = {
        {"the in-place rotation", 40, {0xFF000000u, 0x00FF0000u, 0x0000FF00u, 0x000000FFu}, false},
        {"ARGB with a V5 alpha mask", 124, {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}, false},
        {"ABGR, alpha from the uncovered bits", 40, {0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0xFF000000u}, false},
        {"BGRA in a 56-byte header", 56, {0x0000FF00u, 0x00FF0000u, 0xFF000000u, 0x000000FFu}, false},
        {"a V5 header with a zero alpha mask", 124, {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0}, true},
    };
    // The file's word: each channel at its mask; an opaque layout stores the
    // alpha byte nowhere.
    const auto fileBytes = [&](const Layout& l) {
        std::vector<uint8_t> out(bgra.size());
        for (size_t i = 0; i < bgra.size(); i += 4) {
            // The source is in B, G, R, A order and the masks in red, green, blue, alpha order, so
            // the channels are rearranged to match.
            const uint8_t channel[4] = {bgra[i + 2], bgra[i + 1], bgra[i], bgra[i + 3]};
            uint32_t v = 0;
            // A zero mask is skipped because countr_zero would return 32, and shifting a 32-bit
            // value that far is undefined.
            for (int c = 0; c < 4; ++c)
                if (l.masks[c])
                    v |= static_cast<uint32_t>(channel[c]) << std::countr_zero(l.masks[c]);
            for (int b = 0; b < 4; ++b)
                out[i + b] = static_cast<uint8_t>(v >> (8 * b));
        }
        return out;
    };
    const auto write = [&](uint32_t infoSize, const uint32_t (&m)[4], const std::vector<uint8_t>& pixels) {
        BmpWriter::Options o = options(32, Compression::BitFields);
        o.infoSize = infoSize;
        // The fourth mask goes into its own field. With a 40-byte header the reader has to work
        // alpha out from the uncovered bits.
        std::copy(m, m + 3, o.masks);
        o.alphaMask = m[3];
        return BmpWriter::write(o, pixels.data());
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.what);
        const std::vector<uint8_t> pixels = fileBytes(l);
        rs_ptr<RImageFileReader> reader = RImageFileReader::create(makeBlock(write(l.infoSize, l.masks, pixels)));
        ASSERT_TRUE(reader);
        RImageDesc desc;
        ASSERT_TRUE(reader->describe(desc));
        EXPECT_EQ(desc.format, 1u);
        std::vector<uint8_t> expected = bgra;
        // The opaque layout never stored the source alpha, so 255 is expected in its place.
        for (size_t i = 3; l.opaque && i < expected.size(); i += 4)
            expected[i] = 255;
        EXPECT_EQ(topDownRows(desc), expected);
    }

    // Ten bits a colour and two of alpha: the top eight bits of a colour,
    // alpha scaled to 0..255.
    const uint32_t tenBits[4] = {0x3FF00000u, 0x000FFC00u, 0x000003FFu, 0};
    std::vector<uint8_t> pixels(W * H * 4, 0);
    const uint8_t word[4] = {0x04, 0x00, 0xC8, 0x7F}; // alpha 1, red 0x3FC, green 0x200, blue 4
    std::copy(word, word + 4, pixels.begin());
    rs_ptr<RImageFileReader> reader = RImageFileReader::create(makeBlock(write(40, tenBits, pixels)));
    ASSERT_TRUE(reader);
    RImageDesc desc;
    ASSERT_TRUE(reader->describe(desc));
    const uint8_t* first = desc.row(0);
    // Dropping two bits turns red 0x3FC into 0xFF, green 0x200 into 0x80 and blue 4 into 1. Alpha
    // 1 of 3 scales to 85. The second pixel is all zero, alpha included.
    EXPECT_EQ(std::vector<uint8_t>(first, first + 8), (std::vector<uint8_t>{1, 0x80, 0xFF, 85, 0, 0, 0, 0}));

    // Uncovered bits in two places: any of them set is opaque.
    const uint32_t split[4] = {0x0000FF00u, 0x00FF0000u, 0x0000000Fu, 0};
    // The uncovered bits are 4 to 7 and 24 to 31. The first word, 0x10, sets one of them and no
    // colour, giving opaque black. The second, 0x0F, fills the 4-bit blue, which scales to 255,
    // and has no alpha.
    const uint8_t two[8] = {0x10, 0, 0, 0, 0x0F, 0, 0, 0};
    std::copy(two, two + 8, pixels.begin());
    reader = RImageFileReader::create(makeBlock(write(40, split, pixels)));
    ASSERT_TRUE(reader);
    ASSERT_TRUE(reader->describe(desc));
    first = desc.row(0);
    EXPECT_EQ(std::vector<uint8_t>(first, first + 8), (std::vector<uint8_t>{0, 0, 0, 255, 255, 0, 0, 0}));

    const uint32_t bad[][4] = {
        {0, 0x0000FF00u, 0x000000FFu, 0},                    // a zero colour mask
        {0x00FFFF00u, 0x0000FF00u, 0x000000FFu, 0},          // red and green overlap
        {0x00FF00FFu, 0x0000FF00u, 0x0F000000u, 0},          // red not contiguous
        {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0x800000FFu}, // alpha overlaps blue
        {0x00FF0000u, 0x0000FF00u, 0x000000F0u, 0xF000000Fu}, // the header's alpha not contiguous
    };
    // Layouts with an alpha mask need the long header, since the 40-byte one has no field for it.
    for (const auto& m : bad)
        EXPECT_FALSE(RImageFileReader::create(makeBlock(write(m[3] ? 124 : 40, m, pixels)))) << m[0];
}

// Some odd combinations open and fail later, others are refused by create; callers have to check
// both.
TEST(RBmpReaderTest, UnusableAndRefusedKinds)
{
    const std::vector<uint8_t> bits(W * H, 1);
    // A 1-bit file opens and says it is not packed, yet it cannot be described either, so isPacked
    // alone does not promise usable pixels.
    BmpWriter::Options o = options(1);
    o.palette = palette(2);
    rs_ptr<RImageFileReader> reader = RImageFileReader::create(makeBlock(BmpWriter::write(o, bits.data())));
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->isPacked());
    RImageDesc desc;
    EXPECT_FALSE(reader->describe(desc));
    EXPECT_FALSE(reader->unpack(0, 4));

    // Bit-field compression at 8 bits reports the plain 8-bit format, 100, but unpack turns it
    // down.
    o = options(8, Compression::BitFields);
    reader = RImageFileReader::create(makeBlock(BmpWriter::write(o, bits.data())));
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->getFormat(), 100u);
    EXPECT_FALSE(reader->unpack(0, 4));

    // A depth of 2 bits is refused outright, while 24 bits marked as RLE4 is accepted by create;
    // nothing is decoded here.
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

    // Changes one header field of a file that is known to open, so a refusal comes from that
    // field: byte 10 is the data offset, 18 the width and 22 the height.
    const auto patched = [&](size_t at, uint32_t value) {
        RByteWriter w;
        w.buffer() = good;
        w.patchLE<uint32_t>(at, value);
        return w.buffer();
    };
    EXPECT_FALSE(RImageFileReader::create(makeBlock(patched(10, static_cast<uint32_t>(good.size() + 1)))));  // data offset
    EXPECT_FALSE(RImageFileReader::create(makeBlock(patched(10, 60))));   // rows run past the end
    // Five rows of 24 bytes are stored, 120 in all, and a height of 6 asks for 144.
    EXPECT_FALSE(RImageFileReader::create(makeBlock(patched(22, 6))));    // one row more than stored
    // Read as a signed number, this width is negative.
    EXPECT_FALSE(RImageFileReader::create(makeBlock(patched(18, 0x80000000u))));
    // A single row of this width would need 210000 bytes.
    EXPECT_FALSE(RImageFileReader::create(makeBlock(patched(18, 70000))));

    // A palette that runs past the end of the file.
    BmpWriter::Options o = options(8);
    o.palette = palette(4);
    // The header claims 200 entries, 800 bytes, but only 16 bytes of palette and 40 of pixels
    // follow it.
    o.paletteCount = 200;
    const std::vector<uint8_t> idx(W * H, 1);
    EXPECT_FALSE(RImageFileReader::create(makeBlock(BmpWriter::write(o, idx.data()))));
}

} // namespace
