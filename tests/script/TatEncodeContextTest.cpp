/*
 * Pins down what the scenario compiler emits for correct sources and for some faulty ones. One
 * test fixes a whole image byte by byte; the others read the image back through TatImageParts and
 * compare its instruction listing, string pool, labels and includes. Further tests cover the
 * decoding of malformed UTF-8 and check that a failed compilation leaves nothing behind for the
 * next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/RByteWriter.h"
#include "tests/script/TatEncodeTestRoot.h"

namespace {

class TatEncodeContextTest : public TatEncodeTestRoot {
};

// The listing is given without the closing return, and the strings in pool order, which is the
// order of first use after the empty string.
struct StatementCase {
    std::string source;
    std::string listing;
    std::vector<std::u16string> strings;
    std::string diagnostics;
};

}

TEST_F(TatEncodeContextTest, GoldenImageOfOneLineOfNarration)
{
    const TatCompiled compiled = compile("Hello.", "/dir/hello.txt");
    ASSERT_TRUE(compiled.ok);
    EXPECT_EQ(compiled.diagnostics, "");

    // The image is laid out as 80 bytes of header words, 16 zero bytes and a 64-byte name field,
    // which together make the 160 bytes at which the tables start. The code starts at 256 and is
    // 24 bytes long, so the whole image has 280 bytes.
    RByteWriter expected;
    for (uint32_t word : {0xC0DEABC1u, 0x2056554Bu, 100u, 160u, 3u, 0u, 1u, 0u, 0u, 0u,
                          160u, 184u, 184u, 196u, 196u, 196u, 208u, 256u, 256u, 24u})
        expected.u32(word);
    expected.fill(0, 16);
    for (char16_t unit : std::u16string(u"hello.txt"))
        expected.u16(unit);
    // The nine characters of hello.txt take 18 bytes; zeros fill the rest of the field.
    expected.fill(0, 64 - 18);
    // Strings "", "Hello." and "GuideMess"; the main function over the whole code.
    for (uint32_t word : {0u, 0u, 2u, 12u, 16u, 18u, 0u, 0u, 24u, 0x02000000u, 0x02000000u, 0x02000000u})
        expected.u32(word);
    for (const std::u16string& text : {std::u16string(), std::u16string(u"Hello."), std::u16string(u"GuideMess")}) {
        for (char16_t unit : text)
            expected.u16(unit);
        expected.u16(0);
    }
    // The string data starts at 208 and takes 2 + 14 + 20 = 36 bytes, ending at 244; the code
    // begins at the next multiple of 16.
    expected.fill(0, 256 - 244);
    // String operands are stored with the high byte first: 0x0E 0 0 0 1 pushes string 1, "Hello.",
    // and the next push names the function, string 2.
    const std::vector<uint8_t> code = {0x2E, 0, 0, 0, 0, 0, 0, 0, 0, 0x0E, 0, 0, 0, 1, 0x0E, 0, 0, 0, 2,
                                       0x2B, 0x2C, 0x01, 0x00, 0x2D};
    expected.bytes(code.data(), code.size());
    EXPECT_EQ(compiled.image, expected.buffer());
}

TEST_F(TatEncodeContextTest, LongFileNamesFillTheNameFieldWithoutATerminator)
{
    const std::string name = std::string(40, 'n') + ".txt";
    const TatCompiled compiled = compile("<KW>", "/" + name);
    ASSERT_TRUE(compiled.ok);
    // Guards the loop below, whose last read is byte 97 + 62 = 159.
    ASSERT_GE(compiled.image.size(), 160u);
    // The field holds 32 units from byte 96 on, low byte first. The name has 44 characters, so
    // each unit is an n and no zero ends it.
    for (size_t i = 0; i < 32; ++i)
        EXPECT_EQ(compiled.image[96 + 2 * i] | (compiled.image[97 + 2 * i] << 8), 'n');
}

TEST_F(TatEncodeContextTest, Statements)
{
    // Opcode 11 stands for an omitted argument, but a trailing comma adds none. WinRubi becomes
    // part of the surrounding text, whereas TW splits it into two messages. Comments vanish from
    // the text, and text behind a file mark on the same line is dropped. After the unknown Foo no
    // call is emitted and KW is not even pooled, though the label name L still is.
    for (const StatementCase& c : {
             StatementCase{"\xE3\x80\x90" "A\xE3\x80\x91Hi", "14 \"A\"; 14 \"Hi\"; 14 \"NameMess\"; 43; 44 2 0",
                           {u"", u"A", u"Hi", u"NameMess"}, ""},
             StatementCase{"\xE3\x80\x90" "A\xE3\x80\x91\n\n  Hi /* c */ there\n<KW>",
                           "14 \"A\"; 14 \"Hi there\n\"; 14 \"NameMess\"; 43; 44 2 0; 14 \"KW\"; 43; 44 0 0",
                           {u"", u"A", u"Hi there\n", u"NameMess", u"KW"}, ""},
             StatementCase{"\xE3\x80\x90" "A\xE3\x80\x91<KW>", "14 \"A\"; 11; 14 \"NameMess\"; 43; 44 2 0; 14 \"KW\"; 43; 44 0 0",
                           {u"", u"A", u"NameMess", u"KW"}, ""},
             StatementCase{"<KW>", "14 \"KW\"; 43; 44 0 0", {u"", u"KW"}, ""},
             StatementCase{"< ImagePos , 3 >", "11; 14 \"3\"; 14 \"ImagePos\"; 43; 44 2 0", {u"", u"3", u"ImagePos"}, ""},
             StatementCase{"<ImagePos\n1,\n2,>", "14 \"1\"; 14 \"2\"; 14 \"ImagePos\"; 43; 44 2 0",
                           {u"", u"1", u"2", u"ImagePos"}, ""},
             StatementCase{"Hello /* one line */ world", "14 \"Hello world\"; 14 \"GuideMess\"; 43; 44 1 0",
                           {u"", u"Hello world", u"GuideMess"}, ""},
             StatementCase{"a<WinRubi r>b<WinRubi s><KW>", "14 \"arbs\"; 14 \"GuideMess\"; 43; 44 1 0; 14 \"KW\"; 43; 44 0 0",
                           {u"", u"arbs", u"GuideMess", u"KW"}, ""},
             StatementCase{"<WinRubi r>b", "14 \"rb\"; 14 \"GuideMess\"; 43; 44 1 0", {u"", u"rb", u"GuideMess"}, ""},
             StatementCase{"a<TW>b", "14 \"a\"; 14 \"GuideMess\"; 43; 44 1 0; 14 \"TW\"; 43; 44 0 0; 14 \"b\"; 14 \"GuideMess\"; 43; 44 1 0",
                           {u"", u"a", u"GuideMess", u"TW", u"b"}, ""},
             StatementCase{"{story2}lost<KW>", "14 \"story2\"; 14 \"JumpFileR\"; 43; 44 1 0; 14 \"KW\"; 43; 44 0 0",
                           {u"", u"story2", u"JumpFileR", u"KW"}, ""},
             StatementCase{"<ImagePos a b>", "14 \"a\"; 14 \"ImagePos\"; 43; 44 1 0", {u"", u"a", u"ImagePos"},
                           "/story.txt(1) エラー：余計な'end'文です。対応するブロックが見つかりません\n"},
             StatementCase{"<Foo\n<KW>[L]", "", {u"", u"L"},
                           "/story.txt(1) エラー：扱えない文字 'Foo' が使われています\n"},
         }) {
        const TatCompiled compiled = compile(c.source);
        ASSERT_TRUE(compiled.ok) << c.source;
        const TatImageParts parts = TatImageParts::read(compiled.image);
        std::string listing = parts.listing();
        EXPECT_EQ(listing.substr(0, c.listing.size()), c.listing) << c.source;
        // What follows the expected listing must be the closing return and nothing else; without
        // statements it stands alone, with no separator before it.
        EXPECT_EQ(listing.substr(c.listing.size()), c.listing.empty() ? "45" : "; 45") << c.source;
        EXPECT_EQ(parts.strings, c.strings) << c.source;
        EXPECT_EQ(compiled.diagnostics, c.diagnostics) << c.source;
    }
}

TEST_F(TatEncodeContextTest, LabelsAndIncludes)
{
    const TatCompiled compiled = compile("[L]<KW>[M]{story2}\n[L]<TW>{story2}\n");
    ASSERT_TRUE(compiled.ok);
    const TatImageParts parts = TatImageParts::read(compiled.image);
    // The enter instruction takes 9 bytes, a call without arguments 9 more,
    // a call with one 14 more.
    const std::vector<std::pair<std::u16string, uint32_t>> labels = {{u"L", 32}, {u"M", 18}};
    EXPECT_EQ(parts.labels, labels);
    EXPECT_EQ(parts.includes, std::vector<std::u16string>{u"story2"});
    EXPECT_EQ(parts.strings, (std::vector<std::u16string>{u"", u"L", u"KW", u"M", u"story2", u"JumpFileR", u"TW"}));
}

TEST_F(TatEncodeContextTest, AnEmptyFileIsEnterAndReturn)
{
    const TatCompiled empty = compile("");
    ASSERT_TRUE(empty.ok);
    // Enter has eight operand bytes, all zero here, and the return is added even when there are no
    // statements.
    EXPECT_EQ(TatImageParts::read(empty.image).code, (std::vector<uint8_t>{0x2E, 0, 0, 0, 0, 0, 0, 0, 0, 0x2D}));
}

TEST_F(TatEncodeContextTest, StrictUtf8)
{
    const std::u16string replaced = u"a\uFFFDb";
    // The bad inputs are an invalid byte, an overlong form, a surrogate, a value above U+10FFFF, a
    // five-byte form, a sequence broken off by b and a stray continuation byte. Each becomes a
    // single U+FFFD however many bytes it spans. A sequence cut off by the end of the file is
    // dropped without a replacement.
    for (const auto& [source, text] : std::vector<std::pair<std::string, std::u16string>>{
             {"a\xFF" "b", replaced},
             {"a\xC0\x80" "b", replaced},
             {"a\xED\xA0\x80" "b", replaced},
             {"a\xF4\x90\x80\x80" "b", replaced},
             {"a\xF8\x88\x80\x80\x80" "b", replaced},
             {"a\xE3\x81" "b", replaced},
             {"a\x80" "b", replaced},
             {"a\xF0\x9F\x98\x80" "b", u"a\U0001F600b"},
             {"a\xE3\x81\x82" "b", u"a\u3042b"},
             {"ab\xE3\x81", u"ab"},
         }) {
        const TatCompiled compiled = compile(source);
        ASSERT_TRUE(compiled.ok);
        const TatImageParts parts = TatImageParts::read(compiled.image);
        // The pool holds the empty string, the text and GuideMess; the check keeps the index below
        // in range.
        ASSERT_EQ(parts.strings.size(), 3u);
        EXPECT_EQ(parts.strings[1], text) << qx::sys::utf16ToUtf8(text);
    }
}

TEST_F(TatEncodeContextTest, ACorrectFileAfterAFailedOneCompilesAsAlone)
{
    const TatCompiled alone = compile("[L]Hi<ImagePos 1, 2>");
    // The bad source meets an error, a label and an include before it fails at its early end, so
    // state of each kind could leak into the next compilation.
    put("/bad.txt", "<Foo\n[A]{b}<ImagePos 1,");
    EXPECT_FALSE(compilePath("/bad.txt").ok);
    // The image contains the file name, so the same /story.txt written by the first compile() is
    // read again; another path would make the images differ.
    const TatCompiled after = compilePath("/story.txt");
    EXPECT_TRUE(after.ok);
    EXPECT_EQ(after.image, alone.image);
    EXPECT_EQ(after.diagnostics, "");
}
