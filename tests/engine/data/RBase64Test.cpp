/*
 * Checks Base64 encoding of bytes to UTF-16 text and decoding back to blocks, with padding, every
 * byte value and malformed text. A refused text shows as a null block, whereas empty text decodes
 * to a block of size zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/RBase64.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Reads through the block unchecked, so callers assert that it is not null first.
Bytes bytesOf(const rs_ptr<RMemBlock>& block)
{
    return Bytes(block->data(), block->data() + block->size());
}

TEST(RBase64, EncodesWithPadding)
{
    // In the last row the 24 bits split into 62, 63, 62, 63, the two digits beyond letters and
    // numbers.
    const struct {
        Bytes in;
        const char16_t* out;
    } cases[] = {
        {{}, u""},
        {{0, 1, 2}, u"AAEC"},
        {{'f'}, u"Zg=="},
        {{'f', 'o'}, u"Zm8="},
        {{'f', 'o', 'o', 'b', 'a', 'r'}, u"Zm9vYmFy"},
        {{0xFB, 0xFF, 0xBF}, u"+/+/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RBase64::encode(c.in.data(), c.in.size()), c.out);
        const std::u16string text = c.out;
        const rs_ptr<RMemBlock> back = RBase64::decode(text.size(), text.data());
        ASSERT_TRUE(back);
        EXPECT_EQ(bytesOf(back), c.in);
    }
}

TEST(RBase64, RoundTripsEveryByteValue)
{
    Bytes all(256);
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<uint8_t>(i);
    // Seven successive lengths cover each remainder modulo 3, and so each amount of padding: 250
    // bytes give 252 / 3 * 4 = 336 characters.
    for (size_t n = 250; n <= all.size(); ++n) {
        const std::u16string text = RBase64::encode(all.data(), n);
        ASSERT_EQ(text.size(), (n + 2) / 3 * 4);
        const rs_ptr<RMemBlock> back = RBase64::decode(text.size(), text.data());
        ASSERT_TRUE(back);
        EXPECT_EQ(bytesOf(back), Bytes(all.begin(), all.begin() + n));
    }
}

TEST(RBase64, RefusesMalformedText)
{
    // The last text has eight characters, so it is the space and not the length that makes it
    // invalid.
    const char16_t* bad[] = {
        u"AAECA",   // length not a multiple of 4
        u"AA-C",    // outside the alphabet
        u"AAE\u00C3",
        u"=AAA",    // padding in first or second place
        u"A=AA",
        u"AAAA A==",
    };
    for (const char16_t* text : bad) {
        const std::u16string s = text;
        EXPECT_FALSE(RBase64::decode(s.size(), s.data())) << std::string(s.begin(), s.end());
    }
}

TEST(RBase64, IgnoresWhatFollowsAPaddedGroup)
{
    // The padded group ends the data, so even characters outside the alphabet after it do no harm.
    const std::u16string text = u"Zg==!!!!";
    const rs_ptr<RMemBlock> block = RBase64::decode(text.size(), text.data());
    ASSERT_TRUE(block);
    EXPECT_EQ(bytesOf(block), Bytes{'f'});
}

} // namespace
