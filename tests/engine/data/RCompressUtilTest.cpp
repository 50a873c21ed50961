/*
 * Checks the RZ format: a six-byte header of 'R', 'Z' and a big-endian 32-bit size, followed by a
 * zlib stream. Most tests build a block with makeRZ, change its header or stream by hand and pass
 * it to inflate, where a null block means refusal. Others use a bare stream with the size given by
 * the caller, or the variants that take whole blocks. Random input is seeded, so each run sees the
 * same bytes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>
#include <zlib.h>

#include "engine/data/RCompressUtil.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const rs_ptr<RMemBlock>& block)
{
    return Bytes(block->data(), block->data() + block->size());
}

Bytes randomBytes(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    Bytes out(n);
    for (uint8_t& b : out)
        b = static_cast<uint8_t>(rng());
    return out;
}

rs_ptr<RMemBlock> inflate(const Bytes& rz)
{
    // An exact-size copy, so that a read past the end shows under ASan.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[rz.size() ? rz.size() : 1]);
    std::copy(rz.begin(), rz.end(), exact.get());
    // With true the size is read from the header, so the caller's size is passed as 0.
    return RCompressUtil::uncompressRZ(rz.size(), true, 0, 0, 4, RMemBlock_heap::create, exact.get());
}

Bytes makeRZ(const Bytes& plain)
{
    const rs_ptr<RMemBlock> block = RCompressUtil::compressRZ(plain.size(), plain.data());
    EXPECT_TRUE(block);
    return block ? bytesOf(block) : Bytes{};
}

TEST(RCompressUtil, RoundTrips)
{
    Bytes text;
    for (int i = 0; i < 1000; ++i)
        text.push_back(static_cast<uint8_t>("RZ blocks "[i % 10]));
    // Covers empty, tiny, highly repetitive and random input; the random kind does not compress,
    // so its stream is no shorter than the data.
    const Bytes inputs[] = {{}, {1, 2, 3, 4}, text, randomBytes(1000, 1), randomBytes(1 << 20, 2)};
    for (const Bytes& plain : inputs) {
        const Bytes rz = makeRZ(plain);
        ASSERT_GE(rz.size(), 6u);
        EXPECT_TRUE(RCompressUtil::isRZ(rz.data(), rz.size()));
        // The largest input here is 1 << 20 bytes, so rz[2] is 0 and shifting it cannot reach the
        // sign bit of int.
        const uint32_t stated = (rz[2] << 24) | (rz[3] << 16) | (rz[4] << 8) | rz[5];
        EXPECT_EQ(stated, plain.size());
        const rs_ptr<RMemBlock> back = inflate(rz);
        ASSERT_TRUE(back) << plain.size();
        EXPECT_TRUE(bytesOf(back) == plain) << plain.size();
    }
}

TEST(RCompressUtil, BodyIsZlibLevel6)
{
    const Bytes plain = randomBytes(5000, 3);
    Bytes expected(compressBound(plain.size()));
    // compressBound gives the worst case; compress2 replaces n with the real length, to which the
    // buffer is then cut.
    uLongf n = expected.size();
    ASSERT_EQ(compress2(expected.data(), &n, plain.data(), plain.size(), 6), Z_OK);
    expected.resize(n);
    Bytes text(20000);
    // This pattern repeats every 251 bytes, so the level's match search matters here, unlike with
    // the random bytes above.
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<uint8_t>(i * i % 251);
    Bytes expectedText(compressBound(text.size()));
    uLongf m = expectedText.size();
    ASSERT_EQ(compress2(expectedText.data(), &m, text.data(), text.size(), 6), Z_OK);
    expectedText.resize(m);

    const Bytes rzPlain = makeRZ(plain);
    EXPECT_EQ(Bytes(rzPlain.begin() + 6, rzPlain.end()), expected);
    const Bytes rzText = makeRZ(text);
    EXPECT_EQ(Bytes(rzText.begin() + 6, rzText.end()), expectedText);
}

TEST(RCompressUtil, StatedSize)
{
    const Bytes plain = randomBytes(300, 4);
    Bytes rz = makeRZ(plain);
    // 300 is 0x012C, so the low byte goes from 0x2C to 0x2B without a borrow and the header states
    // 299.
    rz[5] = static_cast<uint8_t>(rz[5] - 1); // one byte too small
    EXPECT_FALSE(inflate(rz));

    // The header now reads 0x102B, or 4139 bytes, while the stream still yields 300; the returned
    // block has to report the 300.
    rz[4] = 0x10; // larger: a slice of the real length
    const rs_ptr<RMemBlock> back = inflate(rz);
    ASSERT_TRUE(back);
    EXPECT_EQ(bytesOf(back), plain);
}

TEST(RCompressUtil, RefusesSizesTheStreamCannotReach)
{
    int calls = 0;
    // Counts allocations, to show that an impossible size is refused before any memory is
    // requested for it.
    const RCompressUtil::BlockAllocator counting = [&](int32_t heap, int32_t size, int32_t align) {
        ++calls;
        return RMemBlock_heap::create(heap, size, align);
    };
    Bytes rz = makeRZ(randomBytes(10, 5));
    rz[2] = rz[3] = rz[4] = rz[5] = 0xFF;
    EXPECT_FALSE(RCompressUtil::uncompressRZ(rz.size(), true, 0, 0, 4, counting, rz.data()));
    const Bytes stream(rz.begin() + 6, rz.end());
    // The same refusal applies when the caller gives the size: ten bytes of data cannot grow to
    // 0x7FFFFFFF.
    EXPECT_FALSE(RCompressUtil::uncompressRZ(stream.size(), false, 0x7FFFFFFF, 0, 4, counting, stream.data()));
    EXPECT_EQ(calls, 0);

    // The densest streams zlib makes are still accepted.
    const Bytes zeros(16 << 20, 0);
    // Deflate shrinks data by at most about 1032 to 1, so 16 MiB of zeros come close to the limit
    // that a size check may set.
    const rs_ptr<RMemBlock> back = inflate(makeRZ(zeros));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), static_cast<int32_t>(zeros.size()));
}

TEST(RCompressUtil, HeadersAndMarkers)
{
    const uint8_t headerOnly[] = {'R', 'Z', 0, 0, 0, 1};
    // isRZ looks at the marker and the header length only, so it accepts a header with no stream
    // behind it, which inflate then refuses.
    EXPECT_TRUE(RCompressUtil::isRZ(headerOnly, 6));
    EXPECT_FALSE(RCompressUtil::isRZ(headerOnly, 5));
    EXPECT_FALSE(inflate(Bytes(headerOnly, headerOnly + 6)));
    EXPECT_FALSE(inflate(Bytes(headerOnly, headerOnly + 5)));
    EXPECT_FALSE(inflate(Bytes{}));

    const Bytes plain = {9, 8, 7};
    Bytes rz = makeRZ(plain);
    rz[1] = 'X';
    EXPECT_FALSE(RCompressUtil::isRZ(rz.data(), rz.size()));
    EXPECT_FALSE(inflate(rz));
}

TEST(RCompressUtil, BareStreamWithCallersSize)
{
    const Bytes plain = randomBytes(700, 6);
    const Bytes rz = makeRZ(plain);
    const Bytes stream(rz.begin() + 6, rz.end());
    // Passing false says there is no header, so the 700 has to come from the caller.
    const rs_ptr<RMemBlock> back = RCompressUtil::uncompressRZ(stream.size(), false, 700, 0, 4,
                                                               RMemBlock_heap::create, stream.data());
    ASSERT_TRUE(back);
    EXPECT_EQ(bytesOf(back), plain);
}

TEST(RCompressUtil, BlockForms)
{
    const Bytes plain = randomBytes(64, 7);
    const rs_ptr<RMemBlock> rz = RCompressUtil::compressRZ(plain.size(), plain.data());
    ASSERT_TRUE(RCompressUtil::isRZBlock(rz));
    const rs_ptr<RMemBlock> back = RCompressUtil::uncompressRZBlock(rz, true, 0, 0, 4, RMemBlock_heap::create);
    ASSERT_TRUE(back);
    EXPECT_EQ(bytesOf(back), plain);

    const rs_ptr<RMemBlock> plainBlock = RMemBlock_heap::create(0, 64, 4);
    std::copy(plain.begin(), plain.end(), plainBlock->data());
    // This relies on the random bytes not starting with 'R' and 'Z', which the fixed seed settles.
    EXPECT_FALSE(RCompressUtil::isRZBlock(plainBlock));
    EXPECT_FALSE(RCompressUtil::uncompressRZBlock(plainBlock, true, 0, 0, 4, RMemBlock_heap::create));
    EXPECT_FALSE(RCompressUtil::isRZBlock(rs_ptr<RMemBlock>()));
}

TEST(RCompressUtil, TruncatedOrCorruptStreamsFail)
{
    const Bytes plain = randomBytes(2000, 8);
    const Bytes rz = makeRZ(plain);
    // Runs from the bare header to one byte short. The last cuts lose only part of the closing
    // four-byte checksum, so they must fail although all the data is there.
    for (size_t cut = 6; cut < rz.size(); ++cut)
        EXPECT_FALSE(inflate(Bytes(rz.begin(), rz.begin() + cut))) << cut;
    for (size_t at = 6; at < rz.size(); at += 7) {
        Bytes bad = rz;
        // XOR with a nonzero value always changes the byte, and each round starts from a fresh
        // copy, so exactly one byte is wrong at a time.
        bad[at] ^= 0x5A;
        EXPECT_FALSE(inflate(bad)) << at;
    }
}

} // namespace
