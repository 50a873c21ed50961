/*
 * Checks how request texts become binary frames and how reply frames become text again, without a
 * network. Requests are compared with a frame assembled here from zlib and the openssl command,
 * and replies come from a builder that can spoil one field at a time. Both directions share the
 * fixed keys below, where the cipher key is the title key XOR the mask. A frame is a 16-byte
 * header followed by the payload, and the header doubles as the initialization vector.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "arcade/gsclient/TarvoHttpData.h"
#include "tests/arcade/gsclient/GsReplyFrame.h"
#include "tests/support/TempDir.h"

using zn::tarvo::HttpData;
using qx::test::GsReplySpec;

namespace {

std::vector<uint8_t> titleKey()
{
    std::vector<uint8_t> key(32);
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<uint8_t>(0xA0 + i);
    return key;
}

// The cast keeps the low byte, so the values wrap: index 6 gives 227, while index 7 gives 264,
// stored as 8.
std::vector<uint8_t> keyMask()
{
    std::vector<uint8_t> mask(32);
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = static_cast<uint8_t>(i * 37 + 5);
    return mask;
}

// Byte 0 is 0xA0 ^ 0x05 = 0xA5. The client gets the two halves and must arrive at this same key by
// itself.
std::vector<uint8_t> cipherKey()
{
    std::vector<uint8_t> key = titleKey();
    const std::vector<uint8_t> mask = keyMask();
    for (size_t i = 0; i < key.size(); ++i)
        key[i] ^= mask[i];
    return key;
}

// Stands in for the random source so that the whole frame can be predicted; four bytes come out as
// C0 C1 C2 C3.
bool fixedRandom(uint8_t* out, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        out[i] = static_cast<uint8_t>(0xC0 + i);
    return true;
}

std::string hex(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// The encryption of the command-line tool, a third implementation beside
// the client and the library.
std::vector<uint8_t> opensslEncrypt(const std::vector<uint8_t>& plain, const std::vector<uint8_t>& key,
                                    const std::vector<uint8_t>& iv)
{
    qx::test::TempDir dir;
    const std::string in = dir.write("plain.bin", std::string(plain.begin(), plain.end())).string();
    const std::string out = (dir.path() / "cipher.bin").string();
    const std::string command = "openssl enc -aes-256-cbc -K " + hex(key) + " -iv " + hex(iv) + " -in '" + in
        + "' -out '" + out + "'";
    // If the command fails there is no output file, the returned vector is empty, and the caller's
    // comparison fails as well.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream file(out, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void configure(HttpData& data) { EXPECT_EQ(data.setParam(1, 5, "SDTK", titleKey(), keyMask()), 0); }

}

TEST(GsHttpData, RequestFrameMatchesZlibAndTheOpensslCommand)
{
    HttpData data;
    configure(data);
    data.setRandomSource(&fixedRandom);
    const std::string json = "{\"user_id\":\"u1\",\"client\":{\"serial\":\"ABCDEFGHIJK\"}}";
    std::vector<uint8_t> frame;
    ASSERT_EQ(data.makeRequestData(json, frame), 0);

    std::vector<uint8_t> header = {1, 1, 1, 5, 'S', 'D', 'T', 'K'};
    // The checksum covers the text before compression, not the payload that is sent.
    qx::test::gsPutBe32(header, qx::test::gsCrc(json));
    header.insert(header.end(), {0xC0, 0xC1, 0xC2, 0xC3});
    std::vector<uint8_t> expected = header;
    // The header must be complete, random bytes included, before this call, because it is the
    // initialization vector.
    const std::vector<uint8_t> payload = opensslEncrypt(qx::test::gsDeflate6(json), cipherKey(), header);
    expected.insert(expected.end(), payload.begin(), payload.end());
    EXPECT_EQ(hex(frame), hex(expected));
}

TEST(GsHttpData, IdenticalRequestsDifferInTheirRandomBytesAndPayload)
{
    HttpData data;
    configure(data);
    std::vector<uint8_t> a;
    std::vector<uint8_t> b;
    ASSERT_EQ(data.makeRequestData("{\"a\":1}", a), 0);
    ASSERT_EQ(data.makeRequestData("{\"a\":1}", b), 0);
    ASSERT_EQ(a.size(), b.size());
    // Version, game id and checksum fill the first 12 bytes and depend on nothing random; the last
    // 4 header bytes do.
    EXPECT_EQ(std::vector<uint8_t>(a.begin(), a.begin() + 12), std::vector<uint8_t>(b.begin(), b.begin() + 12));
    EXPECT_NE(std::vector<uint8_t>(a.begin() + 12, a.begin() + 16), std::vector<uint8_t>(b.begin() + 12, b.begin() + 16));
    // A different vector changes the first cipher block, and CBC chaining carries the difference
    // into the later ones, so equal texts share no block at the same position.
    for (size_t block = 16; block < a.size(); block += 16)
        EXPECT_NE(std::vector<uint8_t>(a.begin() + block, a.begin() + block + 16),
                  std::vector<uint8_t>(b.begin() + block, b.begin() + block + 16));
}

TEST(GsHttpData, FramesShortIncompressibleAndPlainBodies)
{
    HttpData unset;
    std::vector<uint8_t> frame;
    EXPECT_EQ(unset.makeRequestData("{}", frame), -4);
    EXPECT_EQ(unset.setParam(1, 0, "SDTK", std::vector<uint8_t>(31, 1), keyMask()), -1);

    HttpData data;
    configure(data);
    std::string noise;
    uint32_t x = 12345;
    for (int i = 0; i < 5000; ++i) {
        // The top byte of a linear congruential sequence compresses badly, which tests the case
        // where deflate cannot shrink the text.
        x = x * 1103515245u + 12345u;
        noise += static_cast<char>(x >> 24);
    }
    for (const std::string& json : {std::string("{}"), std::string("x"), noise}) {
        ASSERT_EQ(data.makeRequestData(json, frame), 0) << json.size();
        EXPECT_GT(frame.size(), 16u);
    }
    // Without compression and encryption the payload is the text itself.
    data.setCompress(false);
    data.setEncrypt(false);
    ASSERT_EQ(data.makeRequestData("{\"a\":1}", frame), 0);
    // The vector still held an earlier frame, so this also shows that the call replaces its
    // contents instead of appending.
    EXPECT_EQ(std::string(frame.begin() + 16, frame.end()), "{\"a\":1}");
}

TEST(GsHttpData, ReplyFramesDecodeOrFailByField)
{
    struct Case {
        const char* name;
        GsReplySpec spec;
        int32_t result;
        uint16_t status;
    };
    const std::string deep = std::string(1000, '[') + std::string(1000, ']');
    // Codes -6, -7 and -8 name the first byte, the second byte and the checksum; trouble with
    // padding, cipher size or length gives -1. The default text has 27 bytes, so an announced
    // length of 5 is too short for it.
    std::vector<Case> cases = {
        {"well formed", {}, 0, 0},
        {"status 3", {.status = 3}, 0, 3},
        {"byte 0", {.first = 2}, -6, 0},
        {"byte 1", {.second = 0}, -7, 0},
        {"bad crc", {.crcDelta = 1}, -8, 0},
        {"padding 17", {.padding = 17}, -1, 0},
        {"padding 0", {.padding = 0}, -1, 0},
        {"inconsistent padding", {.inconsistentPadding = true}, -1, 0},
        {"17-byte ciphertext", {.cipherSize = 17}, -1, 0},
        {"15-byte ciphertext", {.cipherSize = 15}, -1, 0},
        {"announced 0xFFFFFFF0", {.announced = 0xFFFFFFF0}, -1, 0},
        {"announced short", {.announced = 5}, -1, 0},
        {"announced 0", {.announced = 0}, -1, 0},
    };
    for (const Case& c : cases) {
        HttpData data;
        configure(data);
        std::string out = "before";
        uint16_t status = 0xFFFF;
        EXPECT_EQ(data.makeResponseData(qx::test::gsReplyFrame(c.spec, cipherKey()), out, status), c.result) << c.name;
        // With a wrong first or second byte the status is left unchecked; in the other cases it
        // must hold the header's value, even when decoding fails later.
        if (c.result != -6 && c.result != -7) {
            EXPECT_EQ(status, c.status) << c.name;
        }
        // The output changes just when both the result and the status are 0. Status 3 decodes with
        // result 0 and still leaves "before" in place.
        EXPECT_EQ(out, c.result == 0 && c.status == 0 ? c.spec.json : std::string("before")) << c.name;
    }

    HttpData data;
    configure(data);
    std::string out = "before";
    uint16_t status = 9;
    std::vector<uint8_t> bare = qx::test::gsReplyFrame({}, cipherKey());
    // The header still announces 27 bytes and their checksum, but with no payload behind it the
    // frame counts as a valid reply without text.
    bare.resize(16);
    EXPECT_EQ(data.makeResponseData(bare, out, status), 0) << "a bare header";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, "before");
    bare.resize(15);
    EXPECT_EQ(data.makeResponseData(bare, out, status), -1) << "under 16 bytes";
}
