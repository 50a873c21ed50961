/*
 * Checks the text helpers of RStringUtil: printf-like formatting, widening and narrowing,
 * replacement, XML and JSON conversion, number parsing and expansion of environment references.
 * Most cases are tables of input and exact output, with the odd inputs chosen at the edge of a
 * rule. The wide and narrow forms of number parsing are held to the same table. The environment
 * cases set variables of the process itself, then expand text that refers to them, including
 * values that refer to themselves or multiply without end.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/RStringUtil.h"

namespace {

TEST(RStringUtil, FormatsLikePrintfWithUtf16Strings)
{
    const std::u16string name = u"\u3042b";
    EXPECT_EQ(RStringUtil::format(u"%s: Line%d  ", u"main.cpp", 42), u"main.cpp: Line42  ");
    // A precision counts UTF-16 units, so %.1s keeps just the first unit of the name, and widths
    // pad with spaces on the left or, with a minus, on the right.
    EXPECT_EQ(RStringUtil::format(u"[%ls|%5s|%-4s|%.1s]", name, u"ab", u"c", name),
              u"[\u3042b|   ab|c   |\u3042]");
    // The argument's own width counts: a 32-bit -1 prints as eight f digits and as 4294967295, not
    // as a 64-bit value.
    EXPECT_EQ(RStringUtil::format(u"%08X %x %u", 0xBEEFu, -1, -1), u"0000BEEF ffffffff 4294967295");
    EXPECT_EQ(RStringUtil::format(u"%lld %d", int64_t(-1) << 40, int16_t(-5)), u"-1099511627776 -5");
    // 2.25 is exact in binary and lies halfway between 2.2 and 2.3; the tie goes to the even
    // digit, giving 2.2 in a field of five.
    EXPECT_EQ(RStringUtil::format(u"%.2f %5.1f %g", 3.14159, 2.25f, 0.5), u"3.14   2.2 0.5");
    // A code point above U+FFFF given to %c is written as a surrogate pair, so it takes two units.
    EXPECT_EQ(RStringUtil::format(u"%c%c%%", u'\u3042', 0x1F600), u"\u3042\U0001F600%");
    // Each star takes its width from the argument before the value: 4 then 7 gives "   7", and 3
    // then 8, left-aligned, gives "8  ".
    EXPECT_EQ(RStringUtil::format(u"%*d|%-*d|", 4, 7, 3, 8), u"   7|8  |");
    EXPECT_EQ(RStringUtil::format(u"%s", "utf-8 \xE3\x81\x82"), u"utf-8 \u3042");
    EXPECT_EQ(RStringUtil::formatA("%s=%d", u"\u3042", 3), "\xE3\x81\x82=3");
}

// Plain and zero-padded decimals take their own path; they stay what
// snprintf writes.
TEST(RStringUtil, PaddedDecimalsMatchSnprintf)
{
    for (const std::string spec : {"%d", "%3d", "%03d", "%02i", "%u", "%05u", "%1d", "%0d"}) {
        const char conversion = spec.back();
        // The same field for a 64-bit argument.
        const std::string wide = spec.substr(0, spec.size() - 1) + "ll" + conversion;
        // The list has values shorter than, equal to and longer than the widths above, and
        // INT32_MIN, whose negation does not fit int32_t.
        for (const int32_t value : {0, 7, -7, 42, -42, 999, 1000, -1000, INT32_MIN, INT32_MAX}) {
            char expected[64];
            // The cast through uint32_t comes first so that -7 becomes 4294967289; widening it
            // directly to 64 bits would sign-extend it and give another number.
            if (conversion == 'u')
                std::snprintf(expected, sizeof expected, wide.c_str(),
                              static_cast<unsigned long long>(static_cast<uint32_t>(value)));
            else
                std::snprintf(expected, sizeof expected, wide.c_str(), static_cast<long long>(value));
            EXPECT_EQ(RStringUtil::formatA(spec, value), expected) << spec << " " << value;
        }
    }
}

TEST(RStringUtil, FormatNeverMisreadsArguments)
{
    // The argument's type wins over the conversion letter, so text given to %d prints as text and
    // a number given to %s as digits.
    EXPECT_EQ(RStringUtil::format(u"%d %s", u"text", 12), u"text 12");
    EXPECT_EQ(RStringUtil::format(u"%d|%s|", 1), u"1||");
    EXPECT_EQ(RStringUtil::format(u"%s", static_cast<const char16_t*>(nullptr)), u"(null)");
    EXPECT_EQ(RStringUtil::format(u"%s%d", nullptr, true), u"(null)1");
    EXPECT_EQ(RStringUtil::format(u"100%"), u"100%");
    // An unknown conversion is copied and uses up no argument, which leaves the 5 for the %d
    // behind it.
    EXPECT_EQ(RStringUtil::format(u"%y%d", 5), u"%y5");
}

TEST(RStringUtil, FormatCutsAt2047Units)
{
    const std::u16string longText(5000, u'x');
    const std::u16string out = RStringUtil::format(u"<%s>", longText);
    // The limit covers the whole result: '<' and 2046 x fill it, and the closing '>' is lost.
    ASSERT_EQ(out.size(), 2047u);
    EXPECT_EQ(out.front(), u'<');
    EXPECT_EQ(out.back(), u'x');
    EXPECT_EQ(RStringUtil::format(u"%s", std::u16string(2047, u'y')).size(), 2047u);
    EXPECT_EQ(RStringUtil::format(u"%s", std::u16string(2046, u'y')).size(), 2046u);
    // Padding counts towards the limit too, so a huge width cannot make the result grow past it.
    EXPECT_EQ(RStringUtil::format(u"%99999d", 1).size(), 2047u);
    EXPECT_EQ(RStringUtil::formatA("%s", std::string(3000, 'z')).size(), 2047u);
}

TEST(RStringUtil, WidensBySignExtensionAndNarrowsToAscii)
{
    // Bytes are neither decoded as UTF-8 nor taken as Latin-1: 0x80 becomes 0xFF80 by sign
    // extension.
    EXPECT_EQ(RStringUtil::toWide("a\x80\xff"), u"a\uff80\uffff");
    EXPECT_EQ(RStringUtil::toWide(nullptr), u"");
    // This form goes by the string's length and keeps the inner NUL.
    EXPECT_EQ(RStringUtil::toWideStr(std::string("x\0y", 3)), std::u16string(u"x\0y", 3));
    EXPECT_EQ(RStringUtil::toAscii(u"ab\u00e9\u3042~"), "ab??~");
}

TEST(RStringUtil, ReplaceAll)
{
    // The search goes on behind the inserted text; looking at it again would find the new dashes
    // and never end.
    EXPECT_EQ(RStringUtil::replaceAll(u"a-b-c", u"-", u"--"), u"a--b--c");
    // The first two letters become one a, which is not joined with the remaining a for another
    // match; rescanning would give a single a.
    EXPECT_EQ(RStringUtil::replaceAll(u"aaa", u"aa", u"a"), u"aa");
    // An empty pattern would match at every position, so the text is returned unchanged.
    EXPECT_EQ(RStringUtil::replaceAll(u"abc", u"", u"x"), u"abc");
    EXPECT_EQ(RStringUtil::replaceAll(u"abc", u"abc", u""), u"");
}

TEST(RStringUtil, DecodeXmlEntitiesInOnePass)
{
    const struct {
        std::u16string in;
        std::u16string out;
    } cases[] = {
        {u"&quot;&apos;&#039;&amp;&lt;&gt;", u"\"''&<>"},
        {u"A&amp;B%", u"A&B%"},
        {u"&amp;lt;", u"&lt;"}, // decoded once, not twice
        {u"&amp;amp;", u"&amp;"},
        {u"&lt&; &unknown; &", u"&lt&; &unknown; &"},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RStringUtil::decodeXmlEntities(c.in), c.out);
}

TEST(RStringUtil, EscapeJson)
{
    // Strings carry their length here because one input contains U+0000. Control characters
    // without a short form become a four-digit upper-case escape, while the slash and the
    // printable neighbours U+00A1, U+00AC and U+00AE are copied.
    const struct {
        std::u16string in;
        std::u16string out;
    } cases[] = {
        {u"\b\t\n\f\r", u"\\b\\t\\n\\f\\r"},
        {u"\"\\/", u"\\\"\\\\/"},
        {std::u16string(u"\u0001\u0000\u001F", 3), u"\\u0001\\u0000\\u001F"},
        {u"\u007F\u0080\u00A0\u00AD", u"\\u007F\\u0080\\u00A0\\u00AD"},
        {u"\u00A1\u00AC\u00AE\u3042", u"\u00A1\u00AC\u00AE\u3042"},
        {u"\xD83D\xDE00", u"\xD83D\xDE00"},
        {u"\xDC00", u"\xDC00"}, // surrogates are copied, even lone ones
    };
    for (const auto& c : cases)
        EXPECT_EQ(RStringUtil::escapeJson(c.in.data(), c.in.size()), c.out);
}

TEST(RStringUtil, ParseNumber)
{
    // A number needs a digit right after an optional minus, so ".5" and "+1" give nothing. It is
    // real only with digits after the point or a complete exponent: "1." and "7e" stay integers,
    // "1.e1" is 10. An integer keeps its low 32 bits, so 4294967296 gives 0, and digits past the
    // eighteenth are dropped without scaling. A real is cut towards zero, -32.5 to -32, and one
    // too large for int32_t gives INT32_MIN.
    const struct {
        const char* text;
        bool isInteger;
        bool isReal;
        int32_t intValue;
        float realValue;
    } cases[] = {
        {"12abc", true, false, 12, 12.0f},
        {"-3.25e1", false, true, -32, -32.5f},
        {"1.", true, false, 1, 1.0f},
        {".5", false, false, 0, 0.0f},
        {"", false, false, 0, 0.0f},
        {"-", false, false, 0, 0.0f},
        {"+1", false, false, 0, 0.0f},
        {"4294967296", true, false, 0, 4294967296.0f},
        {"-2147483648", true, false, INT32_MIN, -2147483648.0f},
        {"0.1", false, true, 0, 0.1f},
        {"-0.75", false, true, 0, -0.75f},
        {"2E+2x", false, true, 200, 200.0f},
        {"5e-1", false, true, 0, 0.5f},
        {"7e", true, false, 7, 7.0f},
        {"1.e1", false, true, 10, 10.0f},
        {"123456789012345678999", true, false, static_cast<int32_t>(123456789012345678LL & 0xFFFFFFFF),
         123456789012345678.0f},
        {"1.1234567891", false, true, 1, 1.123456789f},
        {"1e20", false, true, INT32_MIN, 1e20f},
        {"1e400", false, true, INT32_MIN, INFINITY},
        {"1e-400", false, true, 0, 0.0f},
    };
    for (const auto& c : cases) {
        const std::string s = c.text;
        // The table holds ASCII only, so copying char by char is a correct widening.
        const std::u16string w(s.begin(), s.end());
        const RStringUtil::NumberResult a = RStringUtil::parseNumberA(s.data(), s.size());
        const RStringUtil::NumberResult b = RStringUtil::parseNumber(w.data(), w.size());
        for (const RStringUtil::NumberResult& r : {a, b}) {
            EXPECT_EQ(r.isInteger, c.isInteger) << s;
            EXPECT_EQ(r.isReal, c.isReal) << s;
            EXPECT_EQ(r.intValue, c.intValue) << s;
            EXPECT_FLOAT_EQ(r.realValue, c.realValue) << s;
        }
    }
    EXPECT_EQ(RStringUtil::toInt(u"-17 apples"), -17);
}

TEST(RStringUtil, ParseNumberLooksAt128CharactersAtMost)
{
    // The exponent lies beyond the 128th character and is not seen.
    const std::string text = "7." + std::string(126, '0') + "e1";
    // "7." and 126 zeros make exactly 128 characters; had the exponent been read, the value would
    // be 70.
    const RStringUtil::NumberResult r = RStringUtil::parseNumberA(text.data(), text.size());
    EXPECT_TRUE(r.isReal);
    EXPECT_EQ(r.realValue, 7.0f);
}

TEST(RStringUtil, ExpandEnvironment)
{
    ::setenv("QX_TEST_X", "a/${QX_TEST_Y}", 1);
    ::setenv("QX_TEST_Y", "b", 1);
    ::unsetenv("QX_TEST_MISSING");
    // Values are expanded in turn, so X gives "a/" and then Y's "b". An unset variable becomes
    // nothing, and a reference without its closing brace stays as written.
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"${QX_TEST_X}/c", u"a/b/c"},
        {u"[${QX_TEST_MISSING}]", u"[]"},
        {u"${QX_TEST_Y", u"${QX_TEST_Y"},
        {u"$$a$", u"$$a$"},
        {u"$x${QX_TEST_Y}", u"$xb"},
        {u"$${QX_TEST_Y}", u"$${QX_TEST_Y}"}, // the character after a lone '$' is copied as is
    };
    for (const auto& c : cases)
        EXPECT_EQ(RStringUtil::expandEnvironment(c.in), c.out);
}

TEST(RStringUtil, ExpandEnvironmentStopsSelfReference)
{
    ::setenv("QX_TEST_SELF", "x${QX_TEST_SELF}", 1);
    const std::u16string once = RStringUtil::expandEnvironment(u"${QX_TEST_SELF}");
    // Each level adds one x and leaves the reference behind; once the depth is used up, that
    // reference stays as text.
    EXPECT_EQ(once, std::u16string(RStringUtil::kEnvironmentDepth, u'x') + u"${QX_TEST_SELF}");

    // Doubling at every level would grow without bound; the result is cut.
    ::setenv("QX_TEST_TWICE", "${QX_TEST_TWICE}${QX_TEST_TWICE}${QX_TEST_TWICE}${QX_TEST_TWICE}", 1);
    const std::u16string many = RStringUtil::expandEnvironment(u"${QX_TEST_TWICE}");
    EXPECT_EQ(many.size(), RStringUtil::kEnvironmentLimit);
    ::unsetenv("QX_TEST_SELF");
    ::unsetenv("QX_TEST_TWICE");
}

TEST(RStringUtil, ExpandEnvironmentBoundsLookUpsThatExpandToNothing)
{
    // Eight variables, each 16 references to the next, the last one empty:
    // 16^8 look-ups that add nothing to the result without the bound.
    for (int i = 1; i <= 8; ++i) {
        std::string value;
        for (int k = 0; k < 16 && i < 8; ++k)
            value += "${QX_TEST_FAN" + std::to_string(i + 1) + "}";
        ::setenv(("QX_TEST_FAN" + std::to_string(i)).c_str(), value.c_str(), 1);
    }
    const std::u16string out = RStringUtil::expandEnvironment(u"${QX_TEST_FAN1}");
    // What was expanded gave nothing; what is left past the bound stays as written.
    EXPECT_FALSE(out.empty());
    EXPECT_LE(out.size(), RStringUtil::kEnvironmentLimit);
    EXPECT_EQ(out.find(u"${QX_TEST_FAN1}"), std::u16string::npos);
    // With the reference syntax stripped, only the variable numbers 2 to 8 may remain, which shows
    // that the bound never cuts a reference into other text.
    EXPECT_EQ(RStringUtil::replaceAll(RStringUtil::replaceAll(out, u"${QX_TEST_FAN", u""), u"}", u"")
                  .find_first_not_of(u"2345678"),
              std::u16string::npos);
    // The environment belongs to the process, so the variables would otherwise be visible to later
    // cases.
    for (int i = 1; i <= 8; ++i)
        ::unsetenv(("QX_TEST_FAN" + std::to_string(i)).c_str());
}

TEST(RStringUtil, ExpandEnvironmentReadsUtf8Values)
{
    ::setenv("QX_TEST_JP", "\xE3\x81\x82", 1);
    EXPECT_EQ(RStringUtil::expandEnvironment(u"${QX_TEST_JP}!"), u"\u3042!");
    ::unsetenv("QX_TEST_JP");
}

} // namespace
