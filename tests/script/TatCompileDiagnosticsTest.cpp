/*
 * Compiles faulty scenario sources and compares the exact text the compiler writes to stderr,
 * together with its verdict and image. Most faults are reported while the compilation still
 * succeeds; an unopenable file, an early end of file, the hundredth error and a full string table
 * make it fail and leave no module. Sources go through compile() or compilePath() of the fixture,
 * which capture stderr for each compilation.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/script/TatEncodeTestRoot.h"

namespace {

class TatCompileDiagnosticsTest : public TatEncodeTestRoot {
};

// The verdict and the diagnostics are independent: a source can report an error and still have ok
// set.
struct DiagnosticCase {
    std::string source;
    bool ok;
    std::string diagnostics;
};

// Builds one KW command with count arguments, so manyArguments(3) gives "<KW 1,1,1>".
std::string manyArguments(int count)
{
    std::string tag = "<KW ";
    for (int i = 0; i < count; ++i)
        tag += i ? ",1" : "1";
    return tag + ">";
}

}

TEST_F(TatCompileDiagnosticsTest, AMissingFileIsReportedWithoutAPosition)
{
    const TatCompiled compiled = compilePath("/no/such.txt");
    EXPECT_FALSE(compiled.ok);
    EXPECT_TRUE(compiled.image.empty());
    EXPECT_EQ(compiled.diagnostics, "エラー：ファイル\"/no/such.txt\" が開けません\n");
}

TEST_F(TatCompileDiagnosticsTest, MessagesAsWritten)
{
    for (const DiagnosticCase& c : {
             DiagnosticCase{"<Foo", true, "/story.txt(1) エラー：扱えない文字 'Foo' が使われています\n"},
             DiagnosticCase{"<Foo>", true,
                            "/story.txt(1) エラー：扱えない文字 'Foo' が使われています\n"
                            "/story.txt(1) エラー：余計な'end'文です。対応するブロックが見つかりません\n"},
             DiagnosticCase{"<%s%n%ls", true, "/story.txt(1) エラー：扱えない文字 '%s%n%ls' が使われています\n"},
             DiagnosticCase{"<KW\n<TW>", true, "/story.txt(2) エラー：式中の \"<\" は誤った位置に置かれています\n"},
             DiagnosticCase{"<KW>\n> rest <Foo>", true,
                            "/story.txt(2) エラー：余計な'end'文です。対応するブロックが見つかりません\n"},
             DiagnosticCase{manyArguments(255), true, ""},
             DiagnosticCase{manyArguments(257), true,
                            "/story.txt(1) エラー：引数の数が多すぎます。引数は255個までです\n"},
             DiagnosticCase{"<ImagePos 1,", false, "/story.txt(1) エラー：予期せぬEOFです\n"},
             DiagnosticCase{"<KW\n", false, "/story.txt(2) エラー：予期せぬEOFです\n"},
             DiagnosticCase{"<KW>[KW]", true, "/story.txt(1) エラー：ラベル\"KW\"は既に使われています\n"},
             DiagnosticCase{"<TW>\n{TW}", true, "/story.txt(2) エラー：ラベル\"TW\"は既に使われています\n"},
             DiagnosticCase{"<KW>\n/* open\n\n", true, "警告 (2行目)：コメントが正しく閉じていません\n"},
         }) {
        const TatCompiled compiled = compile(c.source);
        EXPECT_EQ(compiled.ok, c.ok) << c.source;
        // An image exists exactly when the compilation succeeded, even if errors were reported on
        // the way.
        EXPECT_EQ(compiled.image.empty(), !c.ok) << c.source;
        EXPECT_EQ(compiled.diagnostics, c.diagnostics) << c.source;
    }
}

TEST_F(TatCompileDiagnosticsTest, TheHundredthErrorStopsTheCompilation)
{
    std::string source;
    std::string expected;
    for (int line = 1; line <= 100; ++line) {
        source += "<Foo\n";
        expected += "/story.txt(" + std::to_string(line) + ") エラー：扱えない文字 'Foo' が使われています\n";
    }
    // The hundredth error is still printed in its usual form; the limit message follows it with
    // the same line number.
    expected += "/story.txt(100) エラー：エラーの数が１００を超えました\n";
    const TatCompiled compiled = compile(source + "<KW>");
    EXPECT_FALSE(compiled.ok);
    EXPECT_EQ(compiled.diagnostics, expected);

    // 99 errors leave a module.
    source.resize(source.size() - 5);
    // The resize removes the last "<Foo\n", which is five characters long, and so one error.
    EXPECT_TRUE(compile(source + "<KW>").ok);
}

TEST_F(TatCompileDiagnosticsTest, AfterTheFirstErrorNoCallIsEmitted)
{
    const TatCompiled compiled = compile("<KW>\n<Foo\n<TW>[L]Hi");
    ASSERT_TRUE(compiled.ok);
    const TatImageParts parts = TatImageParts::read(compiled.image);
    // Only the KW call ahead of the error and the closing return are in the code; TW and the text
    // "Hi" leave nothing, yet label L is still recorded.
    EXPECT_EQ(parts.listing(), "14 \"KW\"; 43; 44 0 0; 45");
    EXPECT_EQ(parts.labels.size(), 1u);
}

TEST_F(TatCompileDiagnosticsTest, LongReportsAreCutPerWrite)
{
    const std::string word(3000, 'x');
    const TatCompiled compiled = compile("<" + word);
    // The position and the message are formatted apart, each to 2,047 characters.
    const std::string prefix = "/story.txt(1) エラー：";
    const std::string message = "扱えない文字 '" + word;
    // The limit counts UTF-16 units, so the cut is made before converting back to UTF-8. The
    // opening of the message takes 8 units, which leaves 2,039 of the 3,000 x characters; the
    // closing words are lost but the line break is still written.
    std::u16string cut = qx::sys::utf8ToUtf16(message);
    cut.resize(2047);
    EXPECT_EQ(compiled.diagnostics, prefix + qx::sys::utf16ToUtf8(cut) + "\n");
}

TEST_F(TatCompileDiagnosticsTest, TheStringAfterTheLastIndexStopsTheCompilation)
{
    // Each label name is a string of the pool, after the empty string.
    std::string source;
    // The names must differ, because equal texts share one pool entry. With the empty string at
    // index 0, label n takes index n, and the last one asks for index kTableLimit, which is
    // refused.
    for (uint32_t label = 1; label <= TatEncodeContext::kTableLimit; ++label)
        source += "[" + std::to_string(label) + "]";
    const TatCompiled compiled = compile(source);
    EXPECT_FALSE(compiled.ok);
    EXPECT_TRUE(compiled.image.empty());
    EXPECT_EQ(compiled.diagnostics, "/story.txt(1) エラー：文字列定数が多すぎます。1048575個までの制限を越えて使用されました\n");
}
