/*
 * Exercises conversion between UTF-8, UTF-16, UTF-32 and Shift_JIS, byte order marks, and the
 * sorted arrays of the Shift_JIS table. Three helpers wrap the converter's entry points and add an
 * expectation that the call succeeded, so the tests can compare plain vectors and strings. Bytes
 * or characters that cannot be converted are expected to become question marks within a successful
 * result, while an encoding the converter cannot use makes the call itself fail. The tests share
 * no state and do not depend on their order.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/RShiftJisTable.h"
#include "engine/core/RTextConverter.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes convert(RTextEncoding from, const Bytes& in, RTextEncoding to)
{
    rs_ptr<RMemBlock> out = RTextConverter::convert(from, in.data(), in.size(), to);
    EXPECT_TRUE(out);
    // A failed conversion gives a null block, so leave before data() is called on it; the caller's
    // comparison then runs against an empty vector.
    if (!out)
        return {};
    return Bytes(out->data(), out->data() + out->size());
}

std::u16string toWide(const Bytes& in, RTextEncoding from)
{
    std::u16string out;
    EXPECT_TRUE(RTextConverter::toWString(out, in.data(), in.size(), from));
    return out;
}

Bytes toBytes(const std::u16string& in, RTextEncoding to)
{
    std::string out;
    EXPECT_TRUE(RTextConverter::toStdString(out, in.data(), in.size(), to));
    return Bytes(out.begin(), out.end());
}

TEST(RTextConverter, Utf16AndUtf8)
{
    // U+1F600 less 0x10000 is 0xF600: its upper bits 0x3D give the high surrogate 0xD83D, its low
    // ten bits 0x200 give 0xDE00, and each unit is stored low byte first.
    const Bytes smileLE = {0x3D, 0xD8, 0x00, 0xDE};
    const Bytes smileUtf8 = {0xF0, 0x9F, 0x98, 0x80};
    EXPECT_EQ(convert(RTextEncoding::UTF16LE, smileLE, RTextEncoding::UTF8), smileUtf8);
    EXPECT_EQ(convert(RTextEncoding::UTF8, smileUtf8, RTextEncoding::UTF16LE), smileLE);
    EXPECT_EQ(toBytes(u"\U0001F600", RTextEncoding::UTF8), smileUtf8);
    EXPECT_EQ(toWide(smileUtf8, RTextEncoding::UTF8), u"\U0001F600");

    EXPECT_EQ(toWide({0xC3, 0xA9}, RTextEncoding::UTF8), u"\u00E9");
    // 0x80 is a continuation byte with no lead, so it is replaced alone and decoding resumes at
    // the very next byte.
    EXPECT_EQ(toWide({0x80, 'a'}, RTextEncoding::UTF8), u"?a");
    // Neither byte can start a UTF-8 sequence of up to four bytes, so each gives its own mark.
    EXPECT_EQ(toWide({0xF8, 0xFF}, RTextEncoding::UTF8), u"??");
    // The two bytes left of a three-byte character give one mark together, not one each.
    EXPECT_EQ(toWide({'a', 0xE3, 0x81}, RTextEncoding::UTF8), u"a?"); // cut inside a character
}

TEST(RTextConverter, LoneSurrogatesBecomeQuestionMarks)
{
    EXPECT_EQ(convert(RTextEncoding::UTF16LE, {0x3D, 0xD8}, RTextEncoding::UTF8), Bytes{'?'});
    // The unit after an unpaired high surrogate must not be swallowed: 'a' is still converted.
    EXPECT_EQ(convert(RTextEncoding::UTF16LE, {0x3D, 0xD8, 'a', 0}, RTextEncoding::UTF8), (Bytes{'?', 'a'}));
    EXPECT_EQ(convert(RTextEncoding::UTF16BE, {0xDE, 0x00, 0, 'b'}, RTextEncoding::UTF8), (Bytes{'?', 'b'}));
    EXPECT_EQ(toBytes(std::u16string(1, char16_t(0xD83D)), RTextEncoding::UTF8), Bytes{'?'});
    EXPECT_EQ(toBytes(std::u16string(1, char16_t(0xDE00)) + u"x", RTextEncoding::UTF8), (Bytes{'?', 'x'}));
    // The single byte left over after the last whole unit counts as one bad character.
    EXPECT_EQ(toWide({'a', 0, 'b'}, RTextEncoding::UTF16LE), u"a?"); // odd length
}

TEST(RTextConverter, Utf32AndByteOrders)
{
    const Bytes be = {0x00, 0x01, 0xF6, 0x00, 0x00, 0x00, 0x30, 0x42};
    const Bytes le = {0x00, 0xF6, 0x01, 0x00, 0x42, 0x30, 0x00, 0x00};
    EXPECT_EQ(convert(RTextEncoding::UTF32BE, be, RTextEncoding::UTF32LE), le);
    // U+1F600 has to be split into a surrogate pair here, while U+3042 stays one unit, so eight
    // bytes become six.
    EXPECT_EQ(convert(RTextEncoding::UTF32LE, le, RTextEncoding::UTF16BE), (Bytes{0xD8, 0x3D, 0xDE, 0x00, 0x30, 0x42}));
    EXPECT_EQ(toWide(be, RTextEncoding::UTF32BE), u"\U0001F600\u3042");
    EXPECT_EQ(toBytes(u"\u3042", RTextEncoding::UTF32BE), (Bytes{0, 0, 0x30, 0x42}));
    // Beyond the reach of UTF-8's four bytes.
    EXPECT_EQ(convert(RTextEncoding::UTF32LE, {0x00, 0x00, 0x20, 0x00}, RTextEncoding::UTF8), Bytes{'?'});
}

TEST(RTextConverter, ShiftJis)
{
    // Single bytes 0x5C and 0x7E stay backslash and tilde. Half-width katakana lie at a fixed
    // distance from their codes: 0xB1 + 0xFEC0 = 0xFF71. The bytes 0x80, 0xA0 and 0xFD belong to
    // neither range and give one mark each.
    const struct {
        Bytes sjis;
        std::u16string text;
    } decodes[] = {
        {{0x82, 0xA0}, u"\u3042"},
        {{0x81, 0x60}, u"\uFF5E"}, // CP932's wave dash
        {{0x81, 0x5F}, u"\uFF3C"},
        {{0xF0, 0x40}, u"?"},      // user-defined area
        {{0x5C, 0x7E}, u"\\~"},
        {{0xB1, 0xDF}, u"\uFF71\uFF9F"},
        {{0x80, 0xA0, 0xFD}, u"???"},
        {{0x87, 0x40, 0xED, 0x40, 0xFA, 0x40}, u"\u2460\u7E8A\u2170"},
        {{'a', 0x82}, u"a?"}, // cut after a lead byte
    };
    for (const auto& c : decodes)
        EXPECT_EQ(toWide(c.sjis, RTextEncoding::SHIFT_JIS), c.text);

    EXPECT_EQ(toBytes(u"\uFF5E", RTextEncoding::SHIFT_JIS), (Bytes{0x81, 0x60}));
    EXPECT_EQ(toBytes(u"\u00E9", RTextEncoding::SHIFT_JIS), Bytes{'?'});
    // The surrogate pair counts as one character, so it gives one mark rather than two.
    EXPECT_EQ(toBytes(u"\U0001F600", RTextEncoding::SHIFT_JIS), Bytes{'?'});
    EXPECT_EQ(toBytes(u"a\u3042\uFF71", RTextEncoding::SHIFT_JIS), (Bytes{'a', 0x82, 0xA0, 0xB1}));
}

TEST(RTextConverter, ShiftJisTableHoldsTheCp932Subset)
{
    size_t single = 0, jis = 0, nec = 0, necIbm = 0, ibm = 0;
    for (size_t i = 0; i < RShiftJisTable::count; ++i) {
        const uint16_t code = RShiftJisTable::decodeCodes[i];
        // Strictly rising codes also rule out duplicates. The first entry has no predecessor, and
        // i - 1 would wrap around there.
        if (i) {
            ASSERT_LT(RShiftJisTable::decodeCodes[i - 1], code);
        }
        // No entry may lie in the user-defined area, which is why 0xF040 decodes to a question
        // mark.
        ASSERT_FALSE(code >= 0xF000 && code <= 0xF9FF);
        // The last branch takes what no other range claims, so the five counters always add up to
        // count.
        if (code < 0x100)
            ++single;
        else if (code >= 0x8740 && code <= 0x879C)
            ++nec;
        else if (code >= 0xED40 && code <= 0xEEFC)
            ++necIbm;
        else if (code >= 0xFA40 && code <= 0xFC4B)
            ++ibm;
        else
            ++jis;
    }
    EXPECT_EQ(RShiftJisTable::count, 7915u);
    // 0x80 ASCII codes plus the half-width katakana 0xA1 to 0xDF, which are 0x3F codes: 191 in
    // all.
    EXPECT_EQ(single, 0x80u + 0x3Fu);
    EXPECT_EQ(single + jis + nec + necIbm + ibm, 7915u);

    // Counts how many codes decode to each character; a count above one means that encoding has to
    // choose between codes.
    std::map<uint16_t, int> codesOf;
    for (size_t i = 0; i < RShiftJisTable::count; ++i)
        ++codesOf[RShiftJisTable::decodeChars[i]];
    size_t shared = 0;
    for (const auto& [ch, n] : codesOf)
        shared += n > 1;
    EXPECT_EQ(codesOf.size(), RShiftJisTable::distinctChars);
    EXPECT_EQ(RShiftJisTable::distinctChars, 7517u);
    // 7915 codes for 7517 characters leave 398 surplus codes over 396 shared characters, so at
    // least one character has more than two codes.
    EXPECT_EQ(shared, 396u);
    // The encode arrays are sorted by character and then by code, so the entries of a shared
    // character lie side by side with the smallest code first.
    for (size_t i = 1; i < RShiftJisTable::count; ++i) {
        const uint16_t a = RShiftJisTable::encodeChars[i - 1], b = RShiftJisTable::encodeChars[i];
        ASSERT_TRUE(a < b || (a == b && RShiftJisTable::encodeCodes[i - 1] < RShiftJisTable::encodeCodes[i]));
    }
}

TEST(RTextConverter, EveryShiftJisCodeRoundTripsToACodeOfTheSameCharacter)
{
    for (size_t i = 0; i < RShiftJisTable::count; ++i) {
        const uint16_t code = RShiftJisTable::decodeCodes[i];
        // A code above 0xFF is written lead byte first, so 0x82A0 becomes 0x82, 0xA0.
        const Bytes sjis = code > 0xFF ? Bytes{uint8_t(code >> 8), uint8_t(code)} : Bytes{uint8_t(code)};
        const std::u16string text = toWide(sjis, RTextEncoding::SHIFT_JIS);
        ASSERT_EQ(text.size(), 1u) << std::hex << code;
        ASSERT_EQ(text[0], RShiftJisTable::decodeChars[i]);
        // Encoding may pick another code than the one started from when several share the
        // character, so the bytes are decoded again and the characters compared.
        const Bytes back = toBytes(text, RTextEncoding::SHIFT_JIS);
        ASSERT_EQ(toWide(back, RTextEncoding::SHIFT_JIS), text) << std::hex << code;
    }
}

TEST(RTextConverter, DetectBom)
{
    // An encoding named by the caller survives a missing mark, except UTF32LE and SHIFT_JIS, which
    // end as UTF-8 with nothing skipped even when their bytes start with a mark. The UTF-32LE mark
    // begins with the UTF-16LE one, so DETECT reports UTF16LE and skips two bytes.
    const struct {
        RTextEncoding in;
        Bytes bytes;
        RTextEncoding out;
        size_t skip;
    } cases[] = {
        {RTextEncoding::DETECT, {0xFF, 0xFE, 'a', 0}, RTextEncoding::UTF16LE, 2},
        {RTextEncoding::DETECT, {0xFE, 0xFF, 0, 'a'}, RTextEncoding::UTF16BE, 2},
        {RTextEncoding::DETECT, {0xEF, 0xBB, 0xBF, 'a'}, RTextEncoding::UTF8, 3},
        {RTextEncoding::DETECT, {'a', 'b'}, RTextEncoding::UTF8, 0},
        {RTextEncoding::DETECT, {0xFF}, RTextEncoding::UTF8, 0},
        {RTextEncoding::DETECT, {0xEF, 0xBB}, RTextEncoding::UTF8, 0},
        {RTextEncoding::DETECT, {0xFF, 0xFE, 0x00, 0x00}, RTextEncoding::UTF16LE, 2}, // a UTF-32LE mark
        {RTextEncoding::UTF8, {0xEF, 0xBB, 0xBF}, RTextEncoding::UTF8, 3},
        {RTextEncoding::UTF8, {0xFF, 0xFE}, RTextEncoding::UTF8, 0},
        {RTextEncoding::UTF16LE, {0xFF, 0xFE}, RTextEncoding::UTF16LE, 2},
        {RTextEncoding::UTF16LE, {0xFE, 0xFF}, RTextEncoding::UTF16LE, 0},
        {RTextEncoding::UTF16BE, {0xFE, 0xFF}, RTextEncoding::UTF16BE, 2},
        {RTextEncoding::UTF32LE, {0xFF, 0xFE, 0, 0}, RTextEncoding::UTF8, 0},
        {RTextEncoding::SHIFT_JIS, {0xEF, 0xBB, 0xBF}, RTextEncoding::UTF8, 0},
        {RTextEncoding::DETECT, {}, RTextEncoding::UTF8, 0},
    };
    for (const auto& c : cases) {
        // detectBom overwrites its first argument with the result, so it gets a copy.
        RTextEncoding e = c.in;
        EXPECT_EQ(RTextConverter::detectBom(e, c.bytes.data(), c.bytes.size()), c.skip);
        EXPECT_EQ(e, c.out);
    }
}

TEST(RTextConverter, BomBytes)
{
    auto bom = [](RTextEncoding e) {
        // std::span has no equality operator, so the bytes are copied into a vector for the
        // comparisons.
        const std::span<const uint8_t> s = RTextConverter::bomBytes(e);
        return Bytes(s.begin(), s.end());
    };
    EXPECT_EQ(bom(RTextEncoding::UTF8), (Bytes{0xEF, 0xBB, 0xBF}));
    EXPECT_EQ(bom(RTextEncoding::UTF16LE), (Bytes{0xFF, 0xFE}));
    EXPECT_EQ(bom(RTextEncoding::UTF16BE), (Bytes{0xFE, 0xFF}));
    EXPECT_EQ(bom(RTextEncoding::UTF32LE), (Bytes{0xFF, 0xFE, 0x00, 0x00}));
    EXPECT_EQ(bom(RTextEncoding::UTF32BE), (Bytes{0x00, 0x00, 0xFE, 0xFF}));
    EXPECT_EQ(bom(RTextEncoding::SHIFT_JIS), Bytes{});
}

TEST(RTextConverter, UnknownEncodingsFail)
{
    const uint8_t text[] = {'a'};
    // DETECT is a request to detectBom, not an encoding that text can be converted from.
    EXPECT_FALSE(RTextConverter::convert(RTextEncoding::DETECT, text, 1, RTextEncoding::UTF8));
    EXPECT_FALSE(RTextConverter::convert(RTextEncoding::UTF8, text, 1, static_cast<RTextEncoding>(6)));
    std::u16string wide = u"old";
    EXPECT_FALSE(RTextConverter::toWString(wide, text, 1, RTextEncoding::DETECT));
    std::string narrow;
    EXPECT_FALSE(RTextConverter::toStdString(narrow, u"a", 1, static_cast<RTextEncoding>(-1)));
}

TEST(RTextConverter, EmptyInput)
{
    // data() of an empty vector may be null, so a null pointer with length zero has to be
    // accepted; the result is a block of size zero, not a null block.
    EXPECT_EQ(convert(RTextEncoding::UTF8, {}, RTextEncoding::UTF16LE), Bytes{});
    EXPECT_EQ(toWide({}, RTextEncoding::SHIFT_JIS), u"");
    EXPECT_EQ(toBytes(u"", RTextEncoding::UTF8), Bytes{});
}

TEST(RTextConverter, EncodeOneCharacter)
{
    RTextConverter::Encoded e{};
    // The first four values are the largest that fit one to four bytes, with 7, 11, 16 and 21
    // payload bits. One more than the last needs a fifth byte and becomes a question mark.
    EXPECT_EQ(RTextConverter::encodeUtf8(0x7F, e), 1u);
    EXPECT_EQ(RTextConverter::encodeUtf8(0x7FF, e), 2u);
    EXPECT_EQ(RTextConverter::encodeUtf8(0xFFFF, e), 3u);
    EXPECT_EQ(RTextConverter::encodeUtf8(0x1FFFFF, e), 4u);
    EXPECT_EQ(RTextConverter::encodeUtf8(0x200000, e), 1u);
    EXPECT_EQ(e[0], '?');
    // Passing true selects big-endian order. The length is asserted first because it tells how
    // many bytes of the buffer are meaningful.
    ASSERT_EQ(RTextConverter::encodeUtf16(0x1F600, true, e), 4u);
    EXPECT_EQ(e, (RTextConverter::Encoded{0xD8, 0x3D, 0xDE, 0x00}));
    ASSERT_EQ(RTextConverter::encodeShiftJis(0x3042, e), 2u);
    EXPECT_EQ(e[0], 0x82);
    EXPECT_EQ(e[1], 0xA0);
}

} // namespace
