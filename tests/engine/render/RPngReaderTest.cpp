/*
 * Checks the PNG reader against files written in memory with known samples. The usual path is to
 * create a reader from a memory block, unpack it, describe the result and compare its rows with
 * the samples in the reader's blue-first order. A second path switches the reader to palette
 * output before decoding and fetches palette and indices together. Damaged files show which errors
 * surface on opening and which wait until the decode.
 */
#include <gtest/gtest.h>

#include <vector>

#include <png.h>

#include "engine/render/RImageFileReader.h"
#include "engine/render/RPngReader.h"
#include "tests/support/ImageFixtures.h"
#include "tools/image/PngWriter.h"

namespace {

using qx::test::makeBlock;
using qx::test::patternBytes;
using qx::test::topDownRows;
using qx::tools::PngWriter;

// The odd width leaves sub-byte rows ending inside a byte: 11 pixels take 22 bits at 2 bits each
// (3 bytes) and 44 bits at 4 bits each (6 bytes), so row padding is tested too.
constexpr uint32_t W = 11;
constexpr uint32_t H = 6;

PngWriter::Options options(int colourType, int bitDepth = 8)
{
    PngWriter::Options o;
    o.width = W;
    o.height = H;
    o.colourType = colourType;
    o.bitDepth = bitDepth;
    return o;
}

// The steps must run in this order, since describe needs unpacked pixels. A failure at any step
// returns a null reader, so callers check that first.
rs_ptr<RImageFileReader> decode(const std::vector<uint8_t>& file, RImageDesc& desc)
{
    rs_ptr<RImageFileReader> reader = RImageFileReader::create(makeBlock(file));
    if (!reader || !reader->isPacked() || !reader->unpack(0, 4) || !reader->describe(desc))
        return rs_ptr<RImageFileReader>();
    return reader;
}

// RGB(A) samples to B, G, R(, A).
std::vector<uint8_t> swapRB(std::vector<uint8_t> p, size_t channels)
{
    // The loop swaps the first and third byte of each pixel and leaves a fourth, the alpha, in
    // place.
    for (size_t i = 0; i + 2 < p.size(); i += channels)
        std::swap(p[i], p[i + 2]);
    return p;
}

TEST(RPngReaderTest, TrueColourAndGrey)
{
    struct Case {
        int colourType;
        size_t channels;
        uint32_t format;
        bool interlaced;
    };
    // PNG colour type 0 is grey, 2 is RGB and 6 is RGBA. They come out as one, three and four
    // bytes per pixel, and the interlaced cases must give the same formats and rows as the plain
    // ones.
    const Case cases[] = {{0, 1, 40, false}, {2, 3, 21, false}, {6, 4, 1, false}, {2, 3, 21, true}, {6, 4, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colourType << " " << c.interlaced);
        PngWriter::Options o = options(c.colourType);
        o.interlaced = c.interlaced;
        const std::vector<uint8_t> samples = patternBytes(W * H * c.channels, 10 + c.colourType);
        RImageDesc desc;
        rs_ptr<RImageFileReader> reader = decode(PngWriter::write(o, samples.data(), W * c.channels), desc);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->getKind(), RIMAGE_FILE_PNG);
        EXPECT_FALSE(reader->isBottomUp());
        EXPECT_EQ(reader->hasAlpha(), c.colourType == 6);
        EXPECT_EQ(desc.format, c.format);
        EXPECT_EQ(desc.pitch, static_cast<int32_t>(W * c.channels));
        EXPECT_EQ(topDownRows(desc), c.channels == 1 ? samples : swapRB(samples, c.channels));
        // The description points into the reader's own buffer and is not a copy.
        EXPECT_EQ(reader->getData(), desc.data);
    }
}

TEST(RPngReaderTest, ExpansionsToEightBits)
{
    // 16-bit grey is cut to its high bytes.
    std::vector<uint8_t> grey16 = patternBytes(W * H * 2, 20);
    RImageDesc desc;
    // The reader holds the decoded pixels: keep it while reading desc.
    rs_ptr<RImageFileReader> reader = decode(PngWriter::write(options(0, 16), grey16.data(), W * 2), desc);
    ASSERT_TRUE(reader);
    EXPECT_EQ(desc.format, 40u);
    const std::vector<uint8_t> got16 = topDownRows(desc);
    // PNG stores 16-bit samples with the high byte first, so sample i keeps the byte at 2 * i.
    for (size_t i = 0; i < W * H; ++i)
        ASSERT_EQ(got16[i], grey16[2 * i]);

    // 2-bit grey is scaled to 8 bits (0, 85, 170, 255).
    std::vector<uint8_t> levels(W * H), packed((W * 2 + 7) / 8 * H, 0);
    for (uint32_t y = 0; y < H; ++y)
        for (uint32_t x = 0; x < W; ++x) {
            const uint8_t v = static_cast<uint8_t>((x + y) % 4);
            levels[y * W + x] = static_cast<uint8_t>(v * 85);
            // The leftmost pixel sits in the top bits. Pixel x = 5, for example, goes to byte 1
            // with a shift of 4.
            packed[y * ((W * 2 + 7) / 8) + x / 4] |= static_cast<uint8_t>(v << (6 - 2 * (x % 4)));
        }
    reader = decode(PngWriter::write(options(0, 2), packed.data(), (W * 2 + 7) / 8), desc);
    ASSERT_TRUE(reader);
    EXPECT_EQ(desc.format, 40u);
    EXPECT_EQ(topDownRows(desc), levels);

    // Grey with alpha becomes BGRA.
    const std::vector<uint8_t> ga = patternBytes(W * H * 2, 21);
    reader = decode(PngWriter::write(options(4), ga.data(), W * 2), desc);
    ASSERT_TRUE(reader);
    EXPECT_EQ(desc.format, 1u);
    const std::vector<uint8_t> gotGa = topDownRows(desc);
    // The grey sample fills blue, green and red alike, and the second sample of the pair becomes
    // the alpha.
    for (size_t i = 0; i < W * H; ++i)
        ASSERT_EQ(std::vector<uint8_t>(gotGa.begin() + 4 * i, gotGa.begin() + 4 * i + 4),
                  (std::vector<uint8_t>{ga[2 * i], ga[2 * i], ga[2 * i], ga[2 * i + 1]}));

    // An RGB transparent colour becomes an alpha channel.
    PngWriter::Options o = options(2);
    std::vector<uint8_t> rgb = patternBytes(W * H * 3, 22);
    // The first pixel is forced to the transparent colour, so its alpha, byte 3, must be 0. The
    // next pixel does not match and gets 255 at byte 7.
    rgb[0] = 1;
    rgb[1] = 2;
    rgb[2] = 3;
    o.transparentColour = true;
    o.transparent[0] = 1;
    o.transparent[1] = 2;
    o.transparent[2] = 3;
    reader = decode(PngWriter::write(o, rgb.data(), W * 3), desc);
    ASSERT_TRUE(reader);
    EXPECT_TRUE(reader->hasAlpha());
    EXPECT_EQ(desc.format, 1u);
    EXPECT_EQ(topDownRows(desc)[3], 0);
    EXPECT_EQ(topDownRows(desc)[7], 255);
}

struct Paletted {
    PngWriter::Options options;
    std::vector<uint8_t> indices;
    // The leading :: is needed because the member named options hides the function of the same
    // name.
    explicit Paletted(bool withAlpha) : options(::options(3))
    {
        options.palette = patternBytes(24 * 3, 30);
        // Three alphas for 24 colours leave the rest to the PNG default, fully opaque.
        if (withAlpha)
            options.alphas = {200, 0, 128};
        indices.resize(W * H);
        // 5 and 24 share no factor, so stepping by 5 visits all 24 entries within the 66 pixels.
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = static_cast<uint8_t>(i * 5 % 24);
    }
    std::vector<uint8_t> file() const { return PngWriter::write(options, indices.data(), W); }
};

TEST(RPngReaderTest, PalettedExpandsToColour)
{
    for (bool withAlpha : {false, true}) {
        SCOPED_TRACE(withAlpha);
        Paletted p(withAlpha);
        RImageDesc desc;
        rs_ptr<RImageFileReader> reader = decode(p.file(), desc);
        ASSERT_TRUE(reader);
        EXPECT_TRUE(reader->hasPalette());
        // For paletted files this holds even without an alpha table, so it does not tell the
        // output format: such a file still unpacks to three bytes per pixel.
        EXPECT_TRUE(reader->hasAlpha());
        EXPECT_EQ(desc.format, withAlpha ? 1u : 21u);
        const size_t n = withAlpha ? 4 : 3;
        const std::vector<uint8_t> got = topDownRows(desc);
        for (size_t i = 0; i < W * H; ++i) {
            const uint8_t index = p.indices[i];
            const uint8_t* rgb = &p.options.palette[index * 3];
            // The palette is stored red first while the output is blue first, hence the reversed
            // component order.
            ASSERT_EQ(got[i * n], rgb[2]);
            ASSERT_EQ(got[i * n + 1], rgb[1]);
            ASSERT_EQ(got[i * n + 2], rgb[0]);
            if (withAlpha) {
                ASSERT_EQ(got[i * n + 3], index < 3 ? p.options.alphas[index] : 255);
            }
        }
    }
}

TEST(RPngReaderTest, PaletteOutput)
{
    Paletted p(true);
    rs_ptr<RImageFileReader> reader = RImageFileReader::create(makeBlock(p.file()));
    ASSERT_TRUE(reader);
    RImagePaletteDesc pal;
    // The palette is refused until palette output has been switched on.
    EXPECT_FALSE(reader->getPalette(pal));
    ASSERT_TRUE(reader->setPaletteOutput(0));
    EXPECT_EQ(reader->getFormat(), 100u);
    const rs_ptr<RMemBlock> block = reader->getPalette(pal);
    ASSERT_TRUE(block);
    EXPECT_EQ(pal.palette, block->data());
    // One block holds both parts: 256 entries of 4 bytes, 1024 in all, and then the indices. The
    // returned block owns the memory that pal points into.
    EXPECT_EQ(pal.pixels, block->data() + 1024);
    EXPECT_EQ(pal.paletteFormat, 2u);
    EXPECT_EQ(pal.paletteEntries, 256u);
    EXPECT_EQ(pal.bitsPerPixel, 8);
    EXPECT_EQ(pal.pitch, static_cast<int32_t>(W));
    EXPECT_EQ(std::vector<uint8_t>(pal.pixels, pal.pixels + W * H), p.indices);
    // Colours from PLTE, alphas from tRNS (entry 0 keeps its alpha of 200:
    // nothing but tRNS clears an alpha), opaque past tRNS; unused entries stay 0.
    EXPECT_EQ(pal.palette[4], p.options.palette[3]);
    EXPECT_EQ(pal.palette[7], 0);
    EXPECT_EQ(pal.palette[11], 128);
    EXPECT_EQ(pal.palette[3], 200);
    EXPECT_EQ(pal.palette[4 * 5 + 3], 255);
    EXPECT_EQ(pal.palette[4 * 30 + 3], 0);
    RImageDesc desc;
    // Palette output replaces the normal path: after it the reader neither describes nor unpacks
    // to colour.
    EXPECT_FALSE(reader->describe(desc));
    EXPECT_FALSE(reader->unpack(0, 4));

    // 4-bit indices are unpacked to bytes; images without a palette refuse.
    PngWriter::Options o = PngWriter::Options();
    o.width = W;
    o.height = H;
    o.colourType = 3;
    o.bitDepth = 4;
    o.palette = patternBytes(16 * 3, 31);
    // 0x5A holds two pixels, the high half first, so the first two indices are 5 and 10.
    std::vector<uint8_t> packed((W + 1) / 2 * H, 0x5A);
    reader = RImageFileReader::create(makeBlock(PngWriter::write(o, packed.data(), (W + 1) / 2)));
    ASSERT_TRUE(reader);
    ASSERT_TRUE(reader->setPaletteOutput(0));
    ASSERT_TRUE(reader->getPalette(pal));
    EXPECT_EQ(pal.pixels[0], 5);
    EXPECT_EQ(pal.pixels[1], 10);
    const std::vector<uint8_t> rgb = patternBytes(W * H * 3);
    reader = RImageFileReader::create(makeBlock(PngWriter::write(options(2), rgb.data(), W * 3)));
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->setPaletteOutput(0));
}

TEST(RPngReaderTest, BrokenFilesFail)
{
    const std::vector<uint8_t> rgb = patternBytes(W * H * 3, 40);
    std::vector<uint8_t> file = PngWriter::write(options(2), rgb.data(), W * 3);
    RImageDesc desc;
    // Cut inside the image data: open succeeds, the decode fails.
    std::vector<uint8_t> cut(file.begin(), file.end() - 20);
    rs_ptr<RImageFileReader> reader = RImageFileReader::create(makeBlock(cut));
    ASSERT_TRUE(reader);
    // The cut takes the end of the image data, which is read on unpacking and not on opening, so a
    // reader that opened may still fail here.
    EXPECT_FALSE(reader->unpack(0, 4));
    EXPECT_FALSE(reader->describe(desc));
    // Cut inside the header chunk.
    EXPECT_FALSE(RImageFileReader::create(makeBlock(std::vector<uint8_t>(file.begin(), file.begin() + 20))));
    // A damaged header CRC.
    std::vector<uint8_t> bad = file;
    // Byte 29 is the first byte of the header checksum: 8 bytes of signature, 4 of length, 4 of
    // chunk type and 13 of header data come before it.
    bad[29] ^= 1;
    EXPECT_FALSE(RImageFileReader::create(makeBlock(bad)));
}

} // namespace
