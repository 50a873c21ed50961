/*
 * Checks the JSON text writer by building value trees and comparing its output with exact text,
 * down to spaces, line breaks and trailing commas. Small helpers build int arrays and option sets,
 * and turn the UTF-16 result into UTF-8 so that it can be held against narrow literals. Later
 * tests go past layout: they compare the in-memory text with the encoded file, parse output back
 * into a tree and probe the nesting limit. Because whole strings are compared, even a small change
 * of spacing in the writer shows up here.
 */
#include "engine/data/RJsonWriter.h"

#include <gtest/gtest.h>

#include <charconv>
#include <limits>

#include "JsonTestUtil.h"
#include "engine/core/RStringUtil.h"
#include "engine/core/RSystem.h"
#include "engine/core/RTextConverter.h"
#include "engine/data/RJsonParser.h"
#include "engine/data/RJsonUtil.h"

using qx::test::blockOf;
using qx::test::utf8;

namespace {

RJsonValue ints(std::initializer_list<int32_t> values)
{
    RJsonValue a;
    // Set before the loop, so an empty list still gives an array, printed as [], and not the null
    // of a fresh value.
    a.setArray();
    for (int32_t v : values)
        a.push(RJsonValue(v));
    return a;
}

// The default newline is empty, so tests of line breaks must set one. With comma true, the last
// element or member gets a comma too.
RJsonWriter::Options lines(bool comma = false)
{
    RJsonWriter::Options options;
    options.newline = u"\n";
    options.commaAfterEvery = comma;
    return options;
}

std::string written(const RJsonValue& v, const RJsonWriter::Options& options) { return utf8(RJsonWriter::write(0, v, options)); }

TEST(RJsonWriter, ShortScalarArraysOnOneLine)
{
    EXPECT_EQ(written(ints({1, 2, 3}), lines()), "[ 1, 2, 3 ]");
    // The separator ", " follows the 3 as well and the closing " ]" brings its own space, hence
    // the two spaces before the bracket.
    EXPECT_EQ(written(ints({1, 2, 3}), lines(true)), "[ 1, 2, 3,  ]");
    EXPECT_EQ(written(ints({}), lines()), "[]");
    RJsonValue reals;
    reals.setArray();
    // With the null and true pushed below, these make eight scalars, the longest array that the
    // cases here keep on one line. Whole reals get ".0", 1000000 turns to exponent form without
    // it, and negative zero loses its sign.
    for (float r : {1.0f, 0.5f, 100000.0f, 1000000.0f, 0.0f, -0.0f})
        reals.push(RJsonValue(r));
    reals.push(RJsonValue());
    reals.push(RJsonValue(true));
    EXPECT_EQ(written(reals, lines()), "[ 1.0, 0.5, 100000.0, 1e+06, 0.0, 0.0, null, true ]");
}

TEST(RJsonWriter, LongArraysWrapAfterEightScalars)
{
    const RJsonValue ten = ints({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // The separator is written before the break, so the line of eight ends in a space, while the
    // last line ends in neither comma nor space.
    EXPECT_EQ(written(ten, lines()), "[\n\t1, 2, 3, 4, 5, 6, 7, 8, \n\t9, 10\n]");
    EXPECT_EQ(written(ten, lines(true)), "[\n\t1, 2, 3, 4, 5, 6, 7, 8, \n\t9, 10, \n]");
    // Nine is the smallest count that wraps, leaving one scalar alone on the second line.
    EXPECT_EQ(written(ints({1, 2, 3, 4, 5, 6, 7, 8, 9}), lines()), "[\n\t1, 2, 3, 4, 5, 6, 7, 8, \n\t9\n]");
}

TEST(RJsonWriter, MixedArraysAndNesting)
{
    RJsonValue inner;
    inner.setTable();
    inner.set(u"k", RJsonValue(1));
    RJsonValue a;
    a.setArray();
    a.push(RJsonValue(1));
    a.push(RJsonValue(u"s"));
    a.push(RJsonValue(2));
    a.push(RJsonValue(3));
    a.push(inner);
    // Strings and tables take a line of their own, while neighbouring ints share one. The lone 1
    // ends in a bare comma, but the run 2, 3 keeps its ", " before the break.
    EXPECT_EQ(written(a, lines()), "[\n\t1,\n\t\"s\",\n\t2, 3, \n\t{\n\t\t\"k\": 1\n\t}\n]");
    EXPECT_EQ(written(a, lines(true)), "[\n\t1,\n\t\"s\",\n\t2, 3, \n\t{\n\t\t\"k\": 1,\n\t},\n]");
}

TEST(RJsonWriter, IntMembersAtEveryLevelAndStyle)
{
    // Plain keys over ints take a one-piece path; an escaped key and a
    // newline that is not ASCII take the general one. The text is the same.
    RJsonValue t;
    t.setTable();
    // The minimum has no positive counterpart in int32_t, so a formatter that simply negates the
    // value would overflow here.
    t.set(u"a", RJsonValue(std::numeric_limits<int32_t>::min()));
    t.set(u"b\"q", RJsonValue(7));
    t.set(u"c", RJsonValue(std::numeric_limits<int32_t>::max()));
    EXPECT_EQ(written(t, lines()), "{\n\t\"a\": -2147483648,\n\t\"b\\\"q\": 7,\n\t\"c\": 2147483647\n}");
    // The level counts the tabs of the closing brace: level 2 puts two before it and three before
    // each member. The opening brace gets none, so a caller can place it after text of its own.
    EXPECT_EQ(utf8(RJsonWriter::write(2, t, lines(true))),
              "{\n\t\t\t\"a\": -2147483648,\n\t\t\t\"b\\\"q\": 7,\n\t\t\t\"c\": 2147483647,\n\t\t}");
    // A negative level indents as level 0 rather than failing.
    EXPECT_EQ(RJsonWriter::write(-3, t, lines()), RJsonWriter::write(0, t, lines()));
    RJsonWriter::Options wide;
    wide.newline = u"\u3042";
    EXPECT_EQ(written(t, wide), "{\u3042\t\"a\": -2147483648,\u3042\t\"b\\\"q\": 7,\u3042\t\"c\": 2147483647\u3042}");
    // The last argument puts the UTF-8 byte order mark in front. Unlike the bare text above, the
    // file also ends with the newline after the closing brace.
    const rs_ptr<RMemBlock> file = RJsonWriter::writeFile(t, RTextEncoding::UTF8, false, u"\r\n", std::nullopt, false, true);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->data()), static_cast<size_t>(file->size())),
              "\xEF\xBB\xBF{\r\n\t\"a\": -2147483648,\r\n\t\"b\\\"q\": 7,\r\n\t\"c\": 2147483647\r\n}\r\n");
}

// Ints are formatted by digit count: every count and both of its ends, as
// to_chars writes them, in arrays, member lines and both encodings.
TEST(RJsonWriter, IntsAtEveryDigitCount)
{
    std::vector<int32_t> values = {0, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    // The counter is 64 bits wide because the last step takes it from 1000000000 to 10000000000,
    // which an int32_t can't hold. For ten = 100 the inner loop adds 99, 100, 101 and their
    // negatives, so both sides of the step from two to three digits are met.
    for (int64_t ten = 10; ten <= 1000000000; ten *= 10) {
        for (const int64_t v : {ten - 1, ten, ten + 1}) {
            values.push_back(static_cast<int32_t>(v));
            values.push_back(static_cast<int32_t>(-v));
        }
    }
    for (const int32_t v : values) {
        // The longest int32_t text, -2147483648, has 11 characters. to_chars writes no terminator,
        // so the string is built from the start and the returned end pointer.
        char text[12];
        const std::string want(text, std::to_chars(text, text + sizeof text, v).ptr);
        RJsonValue t;
        t.setTable();
        t.set(u"k", RJsonValue(v));
        EXPECT_EQ(written(RJsonValue(v), lines()), want);
        EXPECT_EQ(written(ints({v, v}), lines()), "[ " + want + ", " + want + " ]");
        const rs_ptr<RMemBlock> file = RJsonWriter::writeFile(t, RTextEncoding::UTF8, false, u"\n", std::nullopt, false, false);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->data()), static_cast<size_t>(file->size())),
                  "{\n\t\"k\": " + want + "\n}\n");
    }
}

TEST(RJsonWriter, TablesSortTheirKeys)
{
    RJsonValue nested;
    nested.setTable();
    nested.set(u"x", RJsonValue(true));
    RJsonValue empty;
    empty.setTable();
    RJsonValue t;
    t.setTable();
    // Keys are set out of order so that the sorting shows: "B" comes before "a" because the order
    // goes by character code, not by alphabet. A short array stays on its key's line, whereas a
    // wrapped array or a table starts on the next line and leaves a space after the colon.
    t.set(u"b", RJsonValue(1));
    t.set(u"a", ints({1, 2}));
    t.set(u"c", nested);
    t.set(u"B", ints({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    t.set(u"e", empty);
    t.set(u"q\"", RJsonValue(u"line\nbreak\u00A0"));
    EXPECT_EQ(written(t, lines()),
              "{\n"
              "\t\"B\": \n\t[\n\t\t1, 2, 3, 4, 5, 6, 7, 8, \n\t\t9\n\t],\n"
              "\t\"a\": [ 1, 2 ],\n"
              "\t\"b\": 1,\n"
              "\t\"c\": \n\t{\n\t\t\"x\": true\n\t},\n"
              "\t\"e\": \n\t{\n\t},\n"
              "\t\"q\\\"\": \"line\\nbreak\\u00A0\"\n"
              "}");
    EXPECT_EQ(written(empty, lines()), "{\n}");
    // Without a newline the braces touch. The member indent doesn't depend on the newline, which
    // is why one-line tables elsewhere in these tests read "{\t...".
    EXPECT_EQ(written(empty, RJsonWriter::Options()), "{}");
}

// Strings and keys that need no escape are copied as they are; the others
// are escaped exactly as escapeJson does.
TEST(RJsonWriter, StringsAreEscapedAsEscapeJsonDoes)
{
    std::vector<char16_t> units;
    for (char16_t u = 0; u < 0x100; ++u)
        units.push_back(u);
    for (char16_t u : {char16_t(0x3042), char16_t(0xD800), char16_t(0xFEFF), char16_t(0xFFFF)})
        units.push_back(u);
    for (const char16_t u : units) {
        // The count constructor keeps U+0000 as a real unit in the middle. Passing data and size,
        // and not a bare pointer, keeps the text from ending there.
        const std::u16string text = u"a" + std::u16string(1, u) + u"b";
        const std::u16string escaped = RStringUtil::escapeJson(text.data(), text.size());
        EXPECT_EQ(RJsonWriter::write(0, RJsonValue(std::u16string_view(text)), RJsonWriter::Options()),
                  u"\"" + escaped + u"\"")
            << static_cast<int>(u);
        RJsonValue t;
        t.setTable();
        t.set(text, RJsonValue(1));
        EXPECT_EQ(RJsonWriter::write(0, t, RJsonWriter::Options()), u"{\t\"" + escaped + u"\": 1}") << static_cast<int>(u);
        // At every place of a text that spans two four-unit words and a tail.
        // Alone, and followed or preceded by a wider unit in the same word.
        for (const std::u16string& special : {std::u16string(1, u), std::u16string(1, u) + u"\u3042",
                                              u"\u00E9" + std::u16string(1, u)}) {
            // Position 0 puts the special units before the first letter and position 9 after the
            // last, so both ends of the text are covered.
            for (size_t at = 0; at <= 9; ++at) {
                std::u16string longer = u"abcdefghi";
                longer.insert(at, special);
                EXPECT_EQ(RJsonWriter::write(0, RJsonValue(std::u16string_view(longer)), RJsonWriter::Options()),
                          u"\"" + RStringUtil::escapeJson(longer.data(), longer.size()) + u"\"")
                    << static_cast<int>(u) << " at " << at;
            }
        }
    }
}

TEST(RJsonWriter, Binaries)
{
    RJsonWriter::Options compress;
    compress.compressBinaries = true;
    RJsonValue small;
    // The explicit length 4 is needed because the literal starts with a zero byte and would
    // otherwise make an empty string. Asking for compression leaves this small block as plain
    // base64.
    small.setBinary(blockOf(std::string("\x00\x01\x02\x03", 4)));
    EXPECT_EQ(written(small, compress), "{\"$binary\":\"base64;AAECAw==\"}");
    EXPECT_EQ(written(small, RJsonWriter::Options()), "{\"$binary\":\"base64;AAECAw==\"}");

    RJsonValue zeros;
    zeros.setBinary(blockOf(std::string(1000, '\0')));
    const std::string packed = written(zeros, compress);
    EXPECT_EQ(packed.rfind("{\"$binary\":\"base64/cmpz;", 0), 0u) << packed;
    // Plain base64 of 1000 bytes takes 1336 characters, so a length under 100 shows that the data
    // was really packed.
    EXPECT_LT(packed.size(), 100u);
    RJsonValue a;
    a.setArray();
    a.push(zeros);
    // The two extra characters are the brackets. The joined string dies at the end of this
    // statement, so the parsed value must not refer to its characters.
    const RJsonValue back = RJsonParser::parse(("[" + packed + "]").data(), packed.size() + 2);
    ASSERT_EQ(back.at(0).type(), RJsonValue::Binary);
    EXPECT_TRUE(qx::test::jsonEqual(back, a));
    // Three zero bytes encode to AAAA, so this prefix shows the block stored unpacked when the
    // option is off.
    EXPECT_EQ(written(zeros, RJsonWriter::Options()).rfind("{\"$binary\":\"base64;AAAA", 0), 0u);
}

TEST(RJsonWriter, DocumentsWithAndWithoutHeader)
{
    RJsonValue t;
    t.setTable();
    t.set(u"a", ints({1}));
    // The header flag does two things: it puts the given text on a first line and turns on the
    // comma after the last element and member.
    EXPECT_EQ(utf8(RJsonWriter::writeDocument(t, true, u"\r\n", std::u16string(u"//given"), false)),
              "//given\r\n{\r\n\t\"a\": [ 1,  ],\r\n}\r\n");
    EXPECT_EQ(utf8(RJsonWriter::writeDocument(t, false, u"", std::nullopt, false)), "{\t\"a\": [ 1 ]}");
    // An empty header text drops the header line but keeps the trailing commas, whereas nullopt
    // below asks for the generated line.
    EXPECT_EQ(utf8(RJsonWriter::writeDocument(t, true, u"\n", std::u16string(), false)), "{\n\t\"a\": [ 1,  ],\n}\n");
    const std::string generated = utf8(RJsonWriter::writeDocument(t, true, u"\n", std::nullopt, false));
    const std::string header = "//このJSONデータは \"" + utf8(RSystem::title()) + "\" によって自動生成されました\n";
    EXPECT_EQ(generated.substr(0, header.size()), header);
}

TEST(RJsonWriter, FilesCarryTheirEncodingAndMark)
{
    const RJsonValue v = ints({1});
    const rs_ptr<RMemBlock> plain = RJsonWriter::writeFile(v, RTextEncoding::UTF8, false, u"", std::nullopt, false, false);
    ASSERT_TRUE(plain);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(plain->data()), static_cast<size_t>(plain->size())), "[ 1 ]");
    const rs_ptr<RMemBlock> le = RJsonWriter::writeFile(v, RTextEncoding::UTF16LE, false, u"", std::nullopt, false, true);
    ASSERT_TRUE(le);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(le->data()), static_cast<size_t>(le->size())),
              "\xFF\xFE" + qx::test::utf16Bytes(u"[ 1 ]", false));
}

// Text written in both styles and three encodings reads back to the tree.
TEST(RJsonWriter, RoundTripOfGeneratedTrees)
{
    // The fixed seed gives the same random numbers on every run, so a failing round can be
    // repeated.
    std::mt19937 rng(1234);
    for (int round = 0; round < 200; ++round) {
        RJsonValue root;
        root.setArray();
        root.push(qx::test::randomTree(rng, 4));
        const bool header = round % 2 == 0;
        // The three remainders repeat every 12 rounds and go through each mix of style, encoding
        // and the flag passed below. The reader is given only the block, so it must find the
        // encoding by itself.
        const RTextEncoding encoding = static_cast<RTextEncoding>(round % 3);
        const rs_ptr<RMemBlock> file = RJsonWriter::writeFile(root, encoding, header, header ? u"\r\n" : u"",
                                                              std::nullopt, round % 4 < 2, true);
        std::u16string error;
        const RJsonValue back = RJsonUtil::parse(file, &error);
        ASSERT_TRUE(qx::test::jsonEqual(root, back))
            << utf8(error) << "\n" << qx::test::describe(root) << "\n" << qx::test::describe(back);
    }
}

} // namespace

TEST(RJsonWriter, NestingPastTheLimitFailsClearly)
{
    auto nested = [](int levels) {
        RJsonValue empty;
        empty.setArray();
        // The empty array is itself one level, so only levels - 1 arrays are wrapped around it.
        return qx::test::nestedArrays(levels - 1, empty);
    };
    EXPECT_FALSE(RJsonWriter::write(0, nested(512), lines()).empty());
    EXPECT_TRUE(RJsonWriter::write(0, nested(513), lines()).empty());
    EXPECT_TRUE(RJsonWriter::writeDocument(nested(513), true, u"\n", std::nullopt, false).empty());
    // Past the limit the file writer returns a null pointer, while the text writers return an
    // empty string.
    EXPECT_FALSE(RJsonWriter::writeFile(nested(513), RTextEncoding::UTF8, false, u"", std::nullopt, false, false));
    // A table that holds itself.
    RJsonValue self;
    self.setTable();
    self.set(u"me", self);
    EXPECT_TRUE(RJsonWriter::write(0, self, lines()).empty());
    // Replacing the member undoes the cycle before self goes out of scope.
    self.set(u"me", RJsonValue());
}

TEST(RJsonWriter, Utf8FilesMatchTheConvertedText)
{
    // The UTF-8 file is written straight from the tree: it must equal the
    // conversion of the whole text, at every ASCII/non-ASCII boundary, for
    // pairs and lone surrogates, in keys, values, the header and newlines.
    const std::u16string texts[] = {u"",
                                    u"\u00E9",
                                    u"a\u3042b",
                                    u"\U0001F600",
                                    u"x\U0001F600",
                                    u"\xD800",
                                    u"\xDC00x",
                                    u"a\xD83D",
                                    u"\xDE00\xD83D",
                                    u"tab\there\u00AD\"q\"",
                                    u"\u0080\u00A0\u00A1"};
    RJsonValue table;
    table.setTable();
    RJsonValue list;
    list.setArray();
    for (const std::u16string& t : texts) {
        // The added k puts an ASCII unit right behind each text, so a lone high surrogate at its
        // end is followed by something that can't complete a pair. It also gives the empty text a
        // usable key.
        table.set(t + u"k", RJsonValue(std::u16string_view(t)));
        list.push(RJsonValue(std::u16string_view(t)));
    }
    table.set(u"list", list);
    // The last newline is a lone low surrogate. After the header below, which ends in 0xD800, the
    // two meet as the pair for U+10000, so converting piece by piece must still match converting
    // the whole text.
    for (const std::u16string newline : {u"\n", u"\u2028", u"\xDC00"}) {
        for (const bool header : {false, true}) {
            const std::optional<std::u16string> headerText =
                header ? std::optional<std::u16string>(u"// \u3042\xD800") : std::nullopt;
            const rs_ptr<RMemBlock> file =
                RJsonWriter::writeFile(table, RTextEncoding::UTF8, header, newline, headerText, false, true);
            ASSERT_TRUE(file);
            const std::u16string text = RJsonWriter::writeDocument(table, header, newline, headerText, false);
            std::string want;
            ASSERT_TRUE(RTextConverter::toStdString(want, text.data(), text.size(), RTextEncoding::UTF8));
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->data()), static_cast<size_t>(file->size())),
                      "\xEF\xBB\xBF" + want);
        }
    }
}

TEST(RJsonWriter, LargeTextsSpanManyOutputChunks)
{
    // Megabytes of text in both encodings, of strings longer than one
    // piece: every piece lands whole in one chunk of the output and the
    // chunks join in order.
    RJsonValue table;
    table.setTable();
    for (int i = 0; i < 2000; ++i) {
        std::u16string key = u"key" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
        // Appends i in base 26, lowest digit first: 27 gives the digits b and b, hence "keybbb".
        // The keys must differ, or a later row would replace an earlier one and shrink the text.
        for (int n = i; n > 0; n /= 26)
            key.push_back(static_cast<char16_t>(u'a' + n % 26));
        const std::u16string text =
            std::u16string(static_cast<size_t>(1000 + i % 700), u'x') + u"\u3042\"\U0001F600";
        RJsonValue row;
        row.setArray();
        row.push(RJsonValue(std::u16string_view(text)));
        row.push(RJsonValue(i));
        table.set(key, row);
    }
    const std::u16string text = RJsonWriter::writeDocument(table, false, u"\n", std::nullopt, false);
    // Guards the test itself: with fewer than 2097152 units the output might no longer be large
    // enough for its purpose.
    ASSERT_GT(text.size(), size_t(2) << 20);
    std::string want;
    ASSERT_TRUE(RTextConverter::toStdString(want, text.data(), text.size(), RTextEncoding::UTF8));
    const rs_ptr<RMemBlock> file = RJsonWriter::writeFile(table, RTextEncoding::UTF8, false, u"\n", std::nullopt, false, false);
    ASSERT_TRUE(file);
    // Compared with == inside EXPECT_TRUE, so a mismatch doesn't print megabytes of text.
    EXPECT_TRUE(std::string(reinterpret_cast<const char*>(file->data()), static_cast<size_t>(file->size())) == want);
    EXPECT_TRUE(qx::test::jsonEqual(RJsonUtil::parse(file), table));
}
