/*
 * Feeds JSON text as raw bytes to the parser and checks either the values it builds or the message
 * and line number of the error it stops at. Most cases go through parseText, which puts the bytes
 * in a block and hands it to RJsonUtil::parse; errorOf adds the check that a failed parse gives
 * Null. Cases that name an encoding call RJsonParser::parse directly. Later cases keep values past
 * the life of their document and vary string lengths around the 8-byte scan.
 */
#include "engine/data/RJsonParser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "JsonTestUtil.h"
#include "engine/core/RStringUtil.h"
#include "engine/data/RBase64.h"
#include "engine/data/RCompressUtil.h"
#include "engine/data/RJsonUtil.h"

using qx::test::blockOf;
using qx::test::utf8;

namespace {

// N counts the NUL that ends the literal, so N - 1 keeps zero bytes inside the text, where a plain
// const char* conversion would stop: "{}\n\0" gives 4 bytes, not 3.
template <size_t N>
std::string bytes(const char (&text)[N])
{
    return std::string(text, N - 1);
}

RJsonValue parseText(const std::string& text, std::u16string* error = nullptr)
{
    return RJsonUtil::parse(blockOf(text), error);
}

std::u16string errorOf(const std::string& text)
{
    std::u16string error;
    const RJsonValue v = parseText(text, &error);
    EXPECT_EQ(v.type(), RJsonValue::Null) << text;
    return error;
}

std::string base64Of(const rs_ptr<RMemBlock>& block)
{
    return utf8(RBase64::encode(block->data(), static_cast<size_t>(block->size())));
}

// The document of the encoding cases, with a compressed payload of 300
// bytes 0..299 % 256.
std::u16string sampleDocument(std::vector<uint8_t>& payload)
{
    payload.resize(300);
    // The cast wraps at 256, so payload[299] is 43.
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<uint8_t>(i);
    const rs_ptr<RMemBlock> rz = RCompressUtil::compressRZ(payload.size(), payload.data());
    // One text holds both comment forms, CRLF breaks, one of them inside a comment, a character
    // above U+FFFF, and a trailing comma in the list and in the outer table.
    std::u16string text = u"// header comment\r\n"
                          u"{\r\n"
                          u"\t\"name\": \"\u3042\U0001F600\",  /* block\r\n comment */\r\n"
                          u"\t\"list\": [ 1, -2, 3.5, true, null, ],\r\n"
                          u"\t\"plain\": {\"$binary\":\"base64;AAEC\"},\r\n"
                          u"\t\"packed\": {\"$binary\":\"base64/cmpz;";
    // Base64 is plain ASCII, so each char widens to one UTF-16 unit unchanged.
    for (char c : base64Of(rz))
        text += static_cast<char16_t>(c);
    text += u"\"},\r\n}\r\n";
    return text;
}

TEST(RJsonParser, ThreeEncodingsWithMarks)
{
    std::vector<uint8_t> payload;
    const std::u16string text = sampleDocument(payload);
    // The same text three times, each behind the byte order mark of its encoding; parseText names
    // no encoding, so the mark alone decides how the bytes are read.
    const std::string utf8Text = "\xEF\xBB\xBF" + utf8(text);
    const std::string le = "\xFF\xFE" + qx::test::utf16Bytes(text, false);
    const std::string be = "\xFE\xFF" + qx::test::utf16Bytes(text, true);
    for (const std::string* bytes : {&utf8Text, &le, &be}) {
        std::u16string error;
        const RJsonValue v = parseText(*bytes, &error);
        // Stops the test on a failed parse, since the look-ups below would then only report Nulls;
        // the parser's message is printed instead.
        ASSERT_EQ(v.type(), RJsonValue::Table) << utf8(error);
        EXPECT_EQ(v.count(), 4);
        EXPECT_EQ(v.get(u"name").toString(), u"\u3042\U0001F600");
        const RJsonValue list = v.get(u"list");
        // The comma after null adds no sixth element.
        ASSERT_EQ(list.count(), 5);
        EXPECT_EQ(list.at(0).toInt(), 1);
        EXPECT_EQ(list.at(1).toInt(), -2);
        EXPECT_EQ(list.at(2).type(), RJsonValue::Real);
        // 3.5 is exact in a float, so plain equality holds.
        EXPECT_EQ(list.at(2).toReal(), 3.5f);
        EXPECT_EQ(list.at(3).type(), RJsonValue::Bool);
        EXPECT_EQ(list.at(4).type(), RJsonValue::Null);
        const rs_ptr<RMemBlock> plain = v.get(u"plain").binary();
        ASSERT_TRUE(plain);
        EXPECT_EQ(std::vector<uint8_t>(plain->data(), plain->data() + plain->size()), (std::vector<uint8_t>{0, 1, 2}));
        // Both steps must be undone here, the base64 and then the compression, to get the 300
        // bytes back.
        const rs_ptr<RMemBlock> packed = v.get(u"packed").binary();
        ASSERT_TRUE(packed);
        EXPECT_EQ(std::vector<uint8_t>(packed->data(), packed->data() + packed->size()), payload);
    }
}

TEST(RJsonParser, MarksOnlyWithDetection)
{
    // Without a mark UTF-16 text is read as UTF-8 and fails.
    EXPECT_EQ(parseText(qx::test::utf16Bytes(u"[1]", false)).type(), RJsonValue::Null);
    // An explicit encoding reads the mark as U+FEFF.
    const std::string text = "\xEF\xBB\xBF[1]";
    std::u16string error;
    EXPECT_EQ(RJsonParser::parse(text.data(), text.size(), &error, RTextEncoding::UTF8).type(), RJsonValue::Null);
    EXPECT_EQ(error, u"1行目 : '\uFEFF' が分かりません");
    EXPECT_EQ(RJsonParser::parse(text.data(), text.size(), &error, RTextEncoding::DETECT).count(), 1);
    // An explicit UTF-16 encoding needs no mark.
    const std::string le = qx::test::utf16Bytes(u"[\"\u3042\"]", false);
    const std::string be = qx::test::utf16Bytes(u"[\"\u3042\"]", true);
    EXPECT_EQ(RJsonParser::parse(le.data(), le.size(), &error, RTextEncoding::UTF16LE).at(0).toString(), u"\u3042");
    EXPECT_EQ(RJsonParser::parse(be.data(), be.size(), &error, RTextEncoding::UTF16BE).at(0).toString(), u"\u3042");
}

struct ErrorCase {
    std::string text;
    std::u16string message;
};

TEST(RJsonParser, ErrorTable)
{
    // A run of 128 digits is one token (see Numbers), but 200 are too many: what is left over
    // counts as a second value, hence the message about a missing comma.
    const std::string longNumber = "[" + std::string(200, '7') + "]";
    // The head looks like a compressed block but the body is no valid stream. Its base64 form is
    // correct, so the error must come from unpacking and not from decoding.
    const std::string bad = bytes("RZ\x00\x00\x00\x10garbage");
    const std::string badRz = utf8(RBase64::encode(bad.data(), bad.size()));
    const ErrorCase cases[] = {
        {"x", u"1行目 : 'x' が分かりません"},
        {"12", u"1行目 : '1' が分かりません"},
        {"{}\n\n#", u"3行目 : '#' が分かりません"},
        {bytes("{}\n\0"), u"2行目 : '" + std::u16string(1, u'\0') + u"' が分かりません"},
        {"{\n 5 }", u"2行目 : '5' が分かりません"},
        {"{ key: 1 }", u"1行目 : 'k' が分かりません"},
        {"[+1]", u"1行目 : '+' が分かりません"},
        {"[.5]", u"1行目 : '.' が分かりません"},
        {"[\xE3\x81\x82]", u"1行目 : '\u3042' が分かりません"},
        {"{ /x }", u"1行目 : '/' が分かりません"},
        {"[]\n/", u"2行目 : '/' が分かりません"},
        {"", u"1行目 : 内容がテーブルでも配列でもありません"},
        {"// only\n/* comments\n here */", u"3行目 : 内容がテーブルでも配列でもありません"},
        {"[\"\\q\"]", u"1行目 : '\\q' 不正なエスケープシーケンスです"},
        {"[1, 2", u"1行目 : 予期せぬEOFです"},
        {"\n[\"abc", u"2行目 : 予期せぬEOFです"},
        {"{\"a\": 1", u"1行目 : 予期せぬEOFです"},
        {"{\"a\":", u"1行目 : 予期せぬEOFです"},
        {"[1] /* open\n", u"2行目 : 予期せぬEOFです"},
        {"[\"\\", u"1行目 : 予期せぬEOFです"},
        {"[\"\\u12G4\"]", u"1行目 : '\\u' の後は4文字の数字が必要です"},
        {"[\"\\u12\"]", u"1行目 : '\\u' の後は4文字の数字が必要です"},
        {"[nul]", u"1行目 : 'nul' 不明な識別子です"},
        {"[True]", u"1行目 : 'True' 不明な識別子です"},
        {"[a_1b]", u"1行目 : 'a_1b' 不明な識別子です"},
        {"[,1]", u"1行目 : 余分な ',' です"},
        {"[1,\n,2]", u"2行目 : 余分な ',' です"},
        {"{,}", u"1行目 : 余分な ',' です"},
        {"{\"a\":1,,}", u"1行目 : 余分な ',' です"},
        {"[1 2]", u"1行目 : ',' が必要です"},
        {"{\"a\":1\n\"b\":2}", u"2行目 : ',' が必要です"},
        {longNumber, u"1行目 : ',' が必要です"},
        {"{\"a\" 1}", u"1行目 : ':' が必要です"},
        {"{\"a\"", u"1行目 : ':' が必要です"},
        {"[{\"$binary\":\"base64/cmpz;" + badRz + "\"}]", u"1行目 : 圧縮バイナリデータが壊れています"},
        {std::string(600, '['), u"1行目 : 入れ子が深すぎます"},
        {"RSON\x10\x00\x00\x00", u"1行目 : 'R' が分かりません"},
    };
    // Compared as UTF-8 so that a failure prints readable text.
    for (const ErrorCase& c : cases)
        EXPECT_EQ(utf8(errorOf(c.text)), utf8(c.message)) << c.text;
}

TEST(RJsonParser, LineCounting)
{
    const ErrorCase cases[] = {
        {"[\r\n\r\n x]", u"3行目 : 'x' 不明な識別子です"},
        {"[\r\r x]", u"3行目 : 'x' 不明な識別子です"},
        {"[\n\r\n\r x]", u"4行目 : 'x' 不明な識別子です"},
        // Indentation longer than a word, and blanks after it.
        {"[1,\n\t\t\t\t\t\t\t\t\t\t2,\r\n\t\t \t\n\t\t\t\t\t\t\t\t\t x]", u"4行目 : 'x' 不明な識別子です"},
        // A break inside a string is not counted.
        {"[\"a\nb\", x]", u"1行目 : 'x' 不明な識別子です"},
        {"[ // c\n /* a\n\n b **/ x]", u"4行目 : 'x' 不明な識別子です"},
    };
    for (const ErrorCase& c : cases)
        EXPECT_EQ(utf8(errorOf(c.text)), utf8(c.message)) << c.text;
}

TEST(RJsonParser, CommentsAndCommas)
{
    EXPECT_EQ(parseText("[1,]").count(), 1);
    EXPECT_EQ(parseText("{\"a\":1,}").count(), 1);
    // A line comment may end with the text, unlike a block comment, which must be closed.
    EXPECT_EQ(parseText("[1] // last line without break").count(), 1);
    // Comments may stand wherever blanks may, including the shortest form and one that ends in two
    // stars.
    EXPECT_EQ(parseText("/**/[/* a */1/***/,/* b\n*/2]").count(), 2);
    EXPECT_EQ(parseText("[]").count(), 0);
    EXPECT_EQ(parseText("{}").type(), RJsonValue::Table);
}

TEST(RJsonParser, Numbers)
{
    // A token is Real only if a digit follows the point or the exponent: "1." and "1e" stay Int 1,
    // while "1e0" is Real. With no digit right after the minus, "-" and "-.5" give Int 0.
    const RJsonValue v = parseText("[1., 1e, 1e0, 1.5, -, -.5, 3000000000, -2147483648, 0.1, 2E+2, 128e-2]");
    ASSERT_EQ(v.count(), 11);
    auto kind = [&](int i) { return v.at(i).type(); };
    EXPECT_EQ(kind(0), RJsonValue::Int);
    EXPECT_EQ(v.at(0).toInt(), 1);
    EXPECT_EQ(kind(1), RJsonValue::Int);
    EXPECT_EQ(v.at(1).toInt(), 1);
    EXPECT_EQ(kind(2), RJsonValue::Real);
    EXPECT_EQ(kind(3), RJsonValue::Real);
    EXPECT_EQ(v.at(3).toReal(), 1.5f);
    EXPECT_EQ(kind(4), RJsonValue::Int);
    EXPECT_EQ(v.at(4).toInt(), 0);
    EXPECT_EQ(kind(5), RJsonValue::Int);
    EXPECT_EQ(v.at(5).toInt(), 0);
    // Integers wrap to 32 bits: 3000000000 - 4294967296 = -1294967296.
    EXPECT_EQ(v.at(6).toInt(), -1294967296);
    // Written as a difference because 2147483648 does not fit an int, so its negation would have
    // another type.
    EXPECT_EQ(v.at(7).toInt(), -2147483647 - 1);
    EXPECT_FLOAT_EQ(v.at(8).toReal(), 0.1f);
    EXPECT_FLOAT_EQ(v.at(9).toReal(), 200.0f);
    EXPECT_FLOAT_EQ(v.at(10).toReal(), 1.28f);
    // 128 digits are one token.
    const RJsonValue longOne = parseText("[" + std::string(128, '1') + "]");
    EXPECT_EQ(longOne.count(), 1);
}

// Every number token reads as the number parser reads it, through the byte
// scanner of UTF-8 text and the character reader of UTF-16 text alike.
TEST(RJsonParser, NumbersMatchTheNumberParser)
{
    // The fixed seed draws the same tokens on each run, so a failing round can be repeated.
    std::mt19937 rng(17);
    auto digits = [&](int count) {
        std::string s;
        for (int i = 0; i < count; ++i)
            s += static_cast<char>('0' + rng() % 10);
        return s;
    };
    for (int round = 0; round < 5000; ++round) {
        // A token starts with '-' or a digit.
        std::string token = rng() % 2 ? "-" : digits(1);
        // The count may be 0, so odd tokens such as "-", "-.5" or "7e-" come up as well. The
        // longest has 37 characters, well within one token: a minus, 19 digits, a point, 12
        // digits, "e-" and 2 digits.
        token += digits(static_cast<int>(rng() % 20));
        if (rng() % 3)
            token += "." + digits(static_cast<int>(rng() % 13));
        if (rng() % 5 == 0)
            token += (rng() % 2 ? "e-" : "E") + digits(static_cast<int>(rng() % 3));
        const RStringUtil::NumberResult expected = RStringUtil::parseNumberA(token.data(), token.size());
        // What ends the token: a bracket, a comma, a blank or a comment.
        static const char* const kEnds[] = {"]", ",]", " ]", "\n]", "/**/]"};
        const std::string text = "[" + token + kEnds[rng() % 5];
        // The text is pure ASCII, so widening it byte by byte gives the same text in UTF-16.
        const std::string le = "\xFF\xFE" + qx::test::utf16Bytes(std::u16string(text.begin(), text.end()), false);
        for (const std::string* bytes : {&text, &le}) {
            // The parsed array is a temporary that is gone after this statement; v is used on its
            // own from here.
            const RJsonValue v = parseText(*bytes).at(0);
            ASSERT_EQ(v.type(), expected.isReal ? RJsonValue::Real : RJsonValue::Int) << token;
            if (expected.isReal) {
                const float r = v.toReal();
                // Comparing the bits also tells -0.0 from 0.0 and shows a difference in the last
                // place, which a float comparison with tolerance would hide.
                ASSERT_EQ(std::memcmp(&r, &expected.realValue, sizeof r), 0) << token;
            } else {
                ASSERT_EQ(v.toInt(), expected.intValue) << token;
            }
        }
    }
}

TEST(RJsonParser, StringsAndEscapes)
{
    const RJsonValue v = parseText("[\"\\\" \\/ \\\\ \\b \\f \\n \\r \\t \\u00e9\\uD83D\\uDE00\", \"a\tb\x01\", \"\xF0\x9F\x98\x80\"]");
    ASSERT_EQ(v.count(), 3);
    EXPECT_EQ(v.at(0).toString(), u"\" / \\ \b \f \n \r \t \u00E9\U0001F600");
    EXPECT_EQ(v.at(1).toString(), u"a\tb\x01");
    // A character above U+FFFF is stored as its surrogate pair.
    EXPECT_EQ(v.at(2).toString(), u"\U0001F600");
    const std::string le = "\xFF\xFE" + qx::test::utf16Bytes(u"[\"\U0001F600\"]", false);
    EXPECT_EQ(parseText(le).at(0).toString(), u"\U0001F600");
}

TEST(RJsonParser, Identifiers)
{
    const RJsonValue v = parseText("[null,true,false]");
    ASSERT_EQ(v.count(), 3);
    EXPECT_EQ(v.at(0).type(), RJsonValue::Null);
    EXPECT_TRUE(v.at(1).toBool());
    EXPECT_EQ(v.at(2).type(), RJsonValue::Bool);
    EXPECT_FALSE(v.at(2).toBool());
}

TEST(RJsonParser, TablesKeepTheLastOfARepeatedKey)
{
    const RJsonValue v = parseText("{\"b\":1, \"a\":2, \"b\":3, \"\":4}");
    // Four members are written, but the second "b" replaces the first. The empty key is an
    // ordinary key and sorts before the others.
    ASSERT_EQ(v.count(), 3);
    EXPECT_EQ(v.get(u"b").toInt(), 3);
    EXPECT_EQ(v.get(u"").toInt(), 4);
    EXPECT_EQ(v.tableBegin().key(), u"");
}

TEST(RJsonParser, LongTablesKeepTheLastOfARepeatedKey)
{
    // Past the size that is sorted in place: 20 keys in falling order, the
    // first one again at the end.
    std::string text = "{";
    // Starting at 100 gives each key three digits, so the order of the texts is the order of the
    // numbers.
    for (int i = 19; i >= 0; --i)
        text += "\"k" + std::to_string(100 + i) + "\":" + std::to_string(i) + ",";
    // Both repeats change the kind of the value or its content, so keeping the earlier member
    // would show. A sort that mixed up equal keys would fail here.
    text += "\"k119\":\"last\", \"k105\":[5]}";
    const RJsonValue v = parseText(text);
    ASSERT_EQ(v.count(), 20);
    EXPECT_EQ(v.get(u"k119").toString(), u"last");
    EXPECT_EQ(v.get(u"k105").at(0).toInt(), 5);
    int i = 0;
    // The keys were written from k119 down, yet must come out from k100 up.
    for (auto it = v.tableBegin(), end = v.tableEnd(); !(it == end); ++it, ++i)
        EXPECT_EQ(utf8(it.key()), "k" + std::to_string(100 + i));
}

TEST(RJsonParser, ValuesOutliveTheirDocument)
{
    RJsonValue table;
    RJsonValue array;
    RJsonValue text;
    {
        // The root dies at the end of this block, so the three values taken from it must keep
        // their storage alive themselves.
        const RJsonValue root =
            parseText("{\"t\": {\"key of some length\": \"v\"}, \"a\": [1, \"a string of some length\"],"
                      " \"s\": \"caf\u00e9\"}");
        table = root.get(u"t");
        array = root.get(u"a");
        text = root.get(u"s");
    }
    EXPECT_EQ(table.get(u"key of some length").toString(), u"v");
    EXPECT_EQ(array.at(1).toString(), u"a string of some length");
    EXPECT_EQ(text.toString(), u"caf\u00e9");
    // They stay shared and mutable, and grow past their parsed size.
    RJsonValue copy = array;
    // The copy shares its elements with array, so the 100 pushes show there: 2 + 100 = 102, and
    // index 101 holds 99.
    for (int i = 0; i < 100; ++i)
        copy.push(RJsonValue(i));
    EXPECT_EQ(array.count(), 102);
    table.set(u"added", text);
    // Drops the table that also holds text; the string must survive through text alone.
    table = RJsonValue();
    EXPECT_EQ(text.toString(), u"caf\u00e9");
    EXPECT_EQ(array.at(101).toInt(), 99);
}

TEST(RJsonParser, ChangedDocumentsReleaseWhatWasPutIn)
{
    // What is put into a parsed document lives outside its arena: freeing
    // the document must still release it (the leak checker sees it if not).
    RJsonValue table = parseText("{\"a\": [1]}");
    // The key and the string are both long, so that neither fits in the value or member itself.
    table.set(u"a key longer than the inline keys", RJsonValue(u"a string from outside the document"));
    RJsonValue array = parseText("[1, {\"c\": 2}]");
    array.push(RJsonValue(u"another string from outside the document"));
    EXPECT_EQ(table.count(), 2);
    EXPECT_EQ(array.count(), 3);
    // A decoded binary is the same: its block is not in the arena.
    EXPECT_EQ(parseText("[[{\"$binary\":\"base64;AAEC\"}]]").count(), 1);
}

TEST(RJsonParser, StringsAcrossAsciiBoundaries)
{
    // Every length around the 8-byte scan, with special characters at every
    // place: a two- and a three-byte form, an escape, a quote, and an escape
    // next to a wider form in the same word.
    struct Special {
        const char* text;
        const char16_t* units;
    };
    // Each pair is the JSON source and the units it must decode to. The last two put an escape
    // right beside a two-byte form, in both orders.
    const Special specials[] = {{"\xC3\xA9", u"\u00E9"},         {"\xE3\x81\x82", u"\u3042"},
                                {"\\n", u"\n"},                  {"\\\"", u"\""},
                                {"\\\"\xC3\xA9", u"\"\u00E9"}, {"\xC3\xA9\\\\", u"\u00E9\\"}};
    // Lengths up to 17 cover two full 8-byte words and one byte more.
    for (size_t length = 0; length <= 17; ++length) {
        const std::string plain(length, 'x');
        const std::u16string expected(length, u'x');
        EXPECT_EQ(parseText("[\"" + plain + "\"]").at(0).toString(), expected) << length;
        // The bound is inclusive, so the special text also comes after the last plain character,
        // right before the closing quote.
        for (size_t at = 0; at <= length; ++at) {
            for (const Special& sp : specials) {
                // The second element "y" shows that the scan stopped exactly at the closing quote;
                // reading too far or stopping early would lose or damage it.
                const std::string text = "[\"" + plain.substr(0, at) + sp.text + plain.substr(at) + "\", \"y\"]";
                const RJsonValue v = parseText(text);
                std::u16string want = expected;
                want.insert(at, sp.units);
                ASSERT_EQ(v.count(), 2) << text;
                EXPECT_EQ(v.at(0).toString(), want) << text;
                EXPECT_EQ(v.at(1).toString(), u"y") << text;
            }
        }
    }
}

TEST(RJsonParser, KeysAndStringsOfEveryShortLength)
{
    // Distinct letters, so that a unit put in the wrong place or left out
    // shows; the second member ends right at the end of the text.
    const std::string letters = "abcdefghijklmnopqrstuvwxyz";
    for (size_t length = 0; length <= 24; ++length) {
        const std::string s = letters.substr(0, length);
        const std::u16string units(s.begin(), s.end());
        // '~' sorts after the lowercase letters, so the plain key comes first in the iteration
        // below, even when it is empty. It also makes the second key one unit longer, which takes
        // key lengths up to 25.
        const RJsonValue v = parseText("{\"" + s + "\":\"" + s + "\",\n\t\"~" + s + "\":\"" + s + "\"}");
        ASSERT_EQ(v.count(), 2) << s;
        auto it = v.tableBegin();
        EXPECT_EQ(it.key(), units);
        EXPECT_EQ(it.value().toString(), units);
        ++it;
        EXPECT_EQ(it.key(), u"~" + units);
        EXPECT_EQ(it.value().toString(), units);
        EXPECT_EQ(v.get(units).stringLength(), static_cast<int32_t>(length));
    }
}

TEST(RJsonParser, BinaryMembers)
{
    // A string under "$binary" turns the whole table into a binary wherever it stands, and "a" and
    // "b" are dropped. Three base64 characters, a missing semicolon or an empty payload give Null
    // without failing the document. A number under the key leaves an ordinary table. Unknown words
    // before the semicolon are accepted: "x/y;AA==" still decodes to 1 byte.
    const RJsonValue v = parseText("[{\"a\":1, \"$binary\":\"base64;AAEC\", \"b\":2},"
                                   " {\"$binary\":\"base64;AAE\"}, {\"$binary\":\"nosemicolon\"},"
                                   " {\"$binary\":\"base64;\"}, {\"$binary\":5}, {\"$binary\":\"x/y;AA==\"}]");
    ASSERT_EQ(v.count(), 6);
    ASSERT_EQ(v.at(0).type(), RJsonValue::Binary);
    EXPECT_EQ(v.at(0).binary()->size(), 3);
    EXPECT_EQ(v.at(1).type(), RJsonValue::Null);
    EXPECT_EQ(v.at(2).type(), RJsonValue::Null);
    EXPECT_EQ(v.at(3).type(), RJsonValue::Null);
    EXPECT_EQ(v.at(4).type(), RJsonValue::Table);
    EXPECT_EQ(v.at(4).get(u"$binary").toInt(), 5);
    ASSERT_EQ(v.at(5).type(), RJsonValue::Binary);
    EXPECT_EQ(v.at(5).binary()->size(), 1);
}

// The cases are a three-byte UTF-8 form cut after two, 0xFF, which starts no form, a high
// surrogate at the end of the text, one followed by 'A' instead of a low half, and two UTF-16
// texts with an odd number of bytes. Only the presence of a message is checked, not its wording.
TEST(RJsonParser, MalformedInputNeverReadsPast)
{
    // Cut-off and malformed sequences in every encoding end in an error.
    const std::string cases[] = {
        bytes("[\"\xE3\x81"),
        bytes("[\"\xFF\"]"),
        bytes("\xFF\xFE[\x00\"\x00\x00\xD8"),
        bytes("\xFE\xFF\x00[\x00\"\xD8\x00\x00\x41"),
        bytes("\xFF\xFE[\x00\""),
        bytes("\xFF\xFE[\x00\"\x00\x41"),
    };
    for (const std::string& text : cases) {
        std::u16string error;
        parseText(text, &error);
        EXPECT_FALSE(error.empty());
    }
    // A long form beyond the UTF-16 range is stored as U+FFFD.
    EXPECT_EQ(parseText("[\"\xFD\xBF\xBF\xBF\xBF\xBF\"]").at(0).toString(), u"\uFFFD");
}

} // namespace
