/*
 * Tests the image file reader from raw bytes to pixels: the kind is detected from the leading
 * bytes, create builds a reader for it, unpack expands packed data, and describe fills in a
 * descriptor of the pixels. The load helper runs that chain for whole and truncated samples. The
 * damage test repeats the steps itself, because it has to look at the size before it decodes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/RImageFileReader.h"
#include "tests/support/ImageFixtures.h"
#include "tools/image/ImageSamples.h"

namespace {

using qx::test::makeBlock;
using qx::tools::ImageSamples;

// Gives a zeroed buffer of the wanted size that starts with the listed bytes. The list must not be
// longer than size, since the copy does not check. The default of 18 is the length of a TGA
// header.
std::vector<uint8_t> header(std::initializer_list<int> bytes, size_t size = 18)
{
    std::vector<uint8_t> out(size, 0);
    size_t i = 0;
    for (int b : bytes)
        out[i++] = static_cast<uint8_t>(b);
    return out;
}

TEST(RImageFileReaderTest, KindDetection)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        RImageFileKind kind;
    };
    // TGA has no magic at the start, so its header fields have to agree: byte 1 is the map type,
    // byte 2 the image type, bytes 5 and 6 the map length. Type 1 needs a map with a length, and
    // type 2 without a map must have length 0. The RTEX pair shows that 16 bytes are the least
    // accepted.
    const Case cases[] = {
        {"RTEX", header({'R', 'T', 'E', 'X'}, 16), RIMAGE_FILE_RTEX},
        {"15-byte RTEX", header({'R', 'T', 'E', 'X'}, 15), RIMAGE_FILE_NONE},
        {"BMP", header({'B', 'M'}, 16), RIMAGE_FILE_BMP},
        {"PNG", header({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}, 16), RIMAGE_FILE_PNG},
        {"PNG signature cut", header({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0B}, 16), RIMAGE_FILE_NONE},
        {"JPEG", header({0xFF, 0xD8, 0xFF, 0xE0}, 16), RIMAGE_FILE_JPEG},
        {"TGA type 2", header({0, 0, 2}), RIMAGE_FILE_TGA},
        {"TGA type 3", header({0, 0, 3}), RIMAGE_FILE_TGA},
        {"TGA type 10", header({0, 0, 10}), RIMAGE_FILE_TGA},
        {"TGA type 11 with map type 1", header({0, 1, 11}), RIMAGE_FILE_TGA},
        {"TGA type 1 with a map", header({0, 1, 1, 0, 0, 16, 0, 24}), RIMAGE_FILE_TGA},
        {"TGA type 2 with a map length", header({0, 0, 2, 0, 0, 16, 0, 0}), RIMAGE_FILE_NONE},
        {"TGA type 1 without a map", header({0, 1, 1}), RIMAGE_FILE_NONE},
        {"TGA type 9", header({0, 0, 9}), RIMAGE_FILE_NONE},
        {"TGA map type 2", header({0, 2, 2}), RIMAGE_FILE_NONE},
        {"nothing", header({}, 64), RIMAGE_FILE_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RImageFileReader::detectKind(makeBlock(c.bytes)), c.kind) << c.what;
    EXPECT_EQ(RImageFileReader::detectKind(rs_ptr<RMemBlock>()), RIMAGE_FILE_NONE);
}

TEST(RImageFileReaderTest, CreateGivesNullWithoutAReader)
{
    // The JPEG signature is recognised by detectKind, yet create has no reader for it and returns
    // null.
    EXPECT_FALSE(RImageFileReader::create(makeBlock(header({0xFF, 0xD8, 0xFF, 0xE0}, 64))));
    EXPECT_FALSE(RImageFileReader::create(makeBlock(header({}, 64))));
    EXPECT_FALSE(RImageFileReader::create(rs_ptr<RMemBlock>()));
    // The right kind of magic, but nothing behind it.
    EXPECT_FALSE(RImageFileReader::create(makeBlock(header({'R', 'T', 'E', 'X'}, 20))));
    EXPECT_FALSE(RImageFileReader::create(makeBlock(header({'B', 'M'}, 20))));
    EXPECT_FALSE(RImageFileReader::create(makeBlock(header({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}, 20))));
}

// The whole road of a caller: open, unpack when packed, describe. The
// result is the described pixels, or empty when any step fails.
std::vector<uint8_t> load(const std::vector<uint8_t>& bytes)
{
    rs_ptr<RImageFileReader> reader = RImageFileReader::create(makeBlock(bytes));
    if (!reader)
        return {};
    // Packed data has to be expanded before describe, and a failed unpack ends the load with an
    // empty result.
    if (reader->isPacked() && !reader->unpack(0, 4))
        return {};
    RImageDesc desc;
    // The reader and the block both stay in scope until topDownRows has gone through desc.data,
    // which is a bare pointer.
    const rs_ptr<RMemBlock> block = reader->describe(desc);
    if (!block || !desc.data)
        return {};
    return qx::test::topDownRows(desc);
}

TEST(RImageFileReaderTest, EverySampleLoads)
{
    for (const auto& [name, bytes] : ImageSamples::all()) {
        if (name == "3.tga" || name == "11.tga")
            continue; // grey TGA has no descriptor
        EXPECT_FALSE(load(bytes).empty()) << name;
    }
}

TEST(RImageFileReaderTest, TruncatedFilesFail)
{
    // Every cut of every sample fails, except a run-length BMP that loses
    // only its end-of-image escape, which is then not needed.
    for (const auto& [name, bytes] : ImageSamples::all()) {
        // The grey TGA samples need no exception here: whole is empty for them, so a cut that
        // loaded would fail the comparison below.
        const std::vector<uint8_t> whole = load(bytes);
        for (size_t n = 0; n < bytes.size(); ++n) {
            const std::vector<uint8_t> got = load(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(n)));
            if (!got.empty()) {
                EXPECT_GE(n, bytes.size() - 2) << name << " cut to " << n;
                EXPECT_EQ(got, whole) << name << " cut to " << n;
            }
        }
    }
}

TEST(RImageFileReaderTest, DamagedFilesStayInBounds)
{
    // Flipped bytes anywhere: the readers may fail or decode something, but
    // never touch memory outside their blocks (checked by the sanitizers).
    uint32_t v = 12345;
    // A xorshift generator with a fixed start value, so each run damages the same bits and a
    // failure can be repeated. The start must not be 0, because the shifts would then give 0
    // forever.
    const auto next = [&]() {
        v ^= v << 13;
        v ^= v >> 17;
        v ^= v << 5;
        return v;
    };
    for (const auto& [name, bytes] : ImageSamples::all()) {
        for (int round = 0; round < 300; ++round) {
            std::vector<uint8_t> damaged = bytes;
            const int flips = 1 + static_cast<int>(next() % 4);
            for (int k = 0; k < flips; ++k)
                damaged[next() % damaged.size()] ^= static_cast<uint8_t>(1u << (next() % 8));
            rs_ptr<RImageFileReader> reader = RImageFileReader::create(makeBlock(damaged));
            if (!reader)
                continue;
            const int w = reader->getWidth(), h = reader->getHeight();
            // The product is formed in 64 bits: 65535 x 65535 is 4294836225 and would overflow an
            // int.
            if (static_cast<int64_t>(w) * h > (1 << 20))
                continue; // a huge size read from damage: decoding it proves nothing more
            // The result is ignored on purpose, so that describe is also tried after an unpack
            // that failed.
            if (reader->isPacked())
                reader->unpack(0, 4);
            RImageDesc desc;
            // Walking the rows reads through the described pointer and pitch, which exposes a
            // descriptor that reaches outside its block.
            if (reader->describe(desc) && desc.data)
                qx::test::topDownRows(desc);
        }
    }
}

} // namespace
