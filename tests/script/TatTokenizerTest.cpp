/*
 * Feeds short script texts through TatEncodeStream into TatTokenizer and compares token codes,
 * texts, the final line number and the messages on stderr. The two table tests share
 * expectTokens(), which writes every source to the same file and turns the tokens into one string.
 * The other tests drive the tokenizer by hand to check blanks, pushed-back tokens and skipLine().
 * The loops fetch with nextToken() before they look at current(), and stop at the End token.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/sys/SysUtf.h"
#include "script/TatCompileDiagnostics.h"
#include "script/TatEncodeStream.h"
#include "script/TatTokenizer.h"
#include "tests/engine/fs/FsTestRoot.h"

namespace {

struct TokenCase {
    std::string source;
    // Codes in order; runs of text show theirs in brackets.
    std::string tokens;
    // The line the tokenizer stands on at the end, counted from 1.
    int32_t lastLine;
    // The exact stderr output; empty when nothing may be reported.
    std::string diagnostics;
};

class TatTokenizerTest : public FsTestRoot {
protected:
    void expectTokens(const TokenCase& c)
    {
        put("/t.txt", c.source);
        TatEncodeStream stream;
        ASSERT_TRUE(stream.open(u"/t.txt"));
        TatCompileDiagnostics diagnostics(u"/t.txt");
        TatTokenizer tokenizer(stream, diagnostics);
        std::string tokens;
        // The capture starts after the ASSERT above, since an early return in between would leave
        // it open for the next case.
        testing::internal::CaptureStderr();
        for (tokenizer.nextToken(); tokenizer.current().code != TatTokenCode::End; tokenizer.nextToken()) {
            const TatToken& token = tokenizer.current();
            if (!tokens.empty())
                tokens += ' ';
            // Each token shows at least its code, so marks without text are compared too: <KW>
            // gives "115 117[KW] 116".
            tokens += std::to_string(static_cast<int32_t>(token.code));
            if (token.code == TatTokenCode::Command || token.code == TatTokenCode::Argument ||
                token.code == TatTokenCode::Text)
                tokens += "[" + qx::sys::utf16ToUtf8(token.text) + "]";
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.diagnostics) << c.source;
        // rfind with position 0 tests for a prefix. Only a message that begins with the word for
        // warning raises the count; an error begins with the path and leaves it at 0.
        EXPECT_EQ(diagnostics.warningCount(), c.diagnostics.rfind("警告", 0) == 0 ? 1 : 0) << c.source;
        EXPECT_EQ(tokens, c.tokens) << c.source;
        EXPECT_EQ(tokenizer.line(), c.lastLine) << c.source;
    }
};

}

TEST_F(TatTokenizerTest, TagsArgumentsAndMarks)
{
    // Read against the sources, 115 and 116 are the angle brackets, 117 a command, 118 an
    // argument, 119 text and 54 a comma. A byte order mark is dropped wherever it stands, and an
    // unknown command gives a message but no token. Parentheses hold an argument together only up
    // to the first closing one, so ((a),b) splits after ((a). Without a closing one the argument
    // swallows the line end and the > too.
    for (const TokenCase& c : {
             TokenCase{"<KW>", "115 117[KW] 116", 1, ""},
             TokenCase{"\xEF\xBB\xBF<KW>", "115 117[KW] 116", 1, ""},
             TokenCase{"<K\xEF\xBB\xBFW>", "115 117[KW] 116", 1, ""},
             TokenCase{"<Foo>", "115 116", 1, "/t.txt(1) エラー：扱えない文字 'Foo' が使われています\n"},
             TokenCase{"<ImagePos 1, 100>", "115 117[ImagePos] 118[1] 54 118[100] 116", 1, ""},
             TokenCase{"<ImagePos (a, b)>", "115 117[ImagePos] 118[(a, b)] 116", 1, ""},
             TokenCase{"<If (a>b) L>", "115 117[If] 118[(a>b)] 118[L] 116", 1, ""},
             TokenCase{"<ImagePos ((a),b)>", "115 117[ImagePos] 118[((a)] 54 118[b)] 116", 1, ""},
             TokenCase{"<ImagePos (a, b\n>", "115 117[ImagePos] 118[(a, b\n>]", 1, ""},
             TokenCase{"</WinFontColor>", "115 117[/WinFontColor] 116", 1, ""},
             TokenCase{"\xE3\x80\x90Name\xE3\x80\x91", "120 118[Name] 121", 1, ""},
             TokenCase{"[L]{story2}", "122 118[L] 123 124 118[story2] 125", 1, ""},
             TokenCase{",a, b", "54 119[a, b]", 1, ""},
         })
        expectTokens(c);
}

TEST_F(TatTokenizerTest, NarrationCommentsAndLines)
{
    for (const TokenCase& c : {
             TokenCase{"one\ntwo\nthree<", "119[one\ntwo\nthree] 115", 1, ""},
             TokenCase{"/x is text", "119[/x is text]", 1, ""},
             TokenCase{"a/b//c\nd", "119[a/b] 1 119[d]", 2, ""},
             TokenCase{"Hello /* note */ world", "119[Hello ] 119[world]", 1, ""},
             TokenCase{"a/*\n\r\n\r*/b", "119[a] 1 119[b]", 4, ""},
             TokenCase{"a\n<KW>\r\n<KW>\r<KW>//x", "119[a\n] 115 117[KW] 116 1 115 117[KW] 116 1 115 117[KW] 116", 3, ""},
             TokenCase{"<KW>\n\r\n\r//x\n", "115 117[KW] 116 1 1 1 1", 5, ""},
             TokenCase{"<KW>\n/* open\n\n", "115 117[KW] 116 1", 4,
                       "警告 (2行目)：コメントが正しく閉じていません\n"},
         })
        expectTokens(c);
}

TEST_F(TatTokenizerTest, BlanksAreTokensWhenNotSkipped)
{
    put("/t.txt", "<KW \t1>");
    TatEncodeStream stream;
    ASSERT_TRUE(stream.open(u"/t.txt"));
    TatCompileDiagnostics diagnostics(u"/t.txt");
    TatTokenizer tokenizer(stream, diagnostics);
    std::string codes;
    // With false, the space and the tab each come out as a token of their own, code 2.
    for (tokenizer.nextToken(false); tokenizer.current().code != TatTokenCode::End; tokenizer.nextToken(false))
        codes += std::to_string(static_cast<int32_t>(tokenizer.current().code)) + " ";
    EXPECT_EQ(codes, "115 117 2 2 118 116 ");
}

TEST_F(TatTokenizerTest, QueuedTokensComeFirstLastOneFirstAndBlanksAreDropped)
{
    put("/t.txt", "<KW>");
    TatEncodeStream stream;
    ASSERT_TRUE(stream.open(u"/t.txt"));
    TatCompileDiagnostics diagnostics(u"/t.txt");
    TatTokenizer tokenizer(stream, diagnostics);
    // The queue works as a stack: b is pushed first and a last, so a comes out first. The blank
    // between them is dropped because nextToken() skips blanks by default.
    tokenizer.pushBackToken(u"b", TatTokenCode::Argument);
    tokenizer.pushBackToken(u" ", TatTokenCode::Blank);
    tokenizer.pushBackToken(u"a", TatTokenCode::Text);
    std::u16string texts;
    for (tokenizer.nextToken(); tokenizer.current().code != TatTokenCode::End; tokenizer.nextToken())
        texts += tokenizer.current().text + u"|";
    EXPECT_EQ(texts, u"a|b|<|KW|>|");
}

TEST_F(TatTokenizerTest, SkipLineEndsAtTheLineEndOrTheEnd)
{
    put("/t.txt", "rest of line\r\nnext");
    TatEncodeStream stream;
    ASSERT_TRUE(stream.open(u"/t.txt"));
    TatCompileDiagnostics diagnostics(u"/t.txt");
    TatTokenizer tokenizer(stream, diagnostics);
    tokenizer.skipLine();
    EXPECT_EQ(tokenizer.current().code, TatTokenCode::LineEnd);
    EXPECT_EQ(tokenizer.line(), 2);
    tokenizer.nextToken();
    EXPECT_EQ(tokenizer.current().text, u"next");
    // No line end is left, so skipping stops at the end of the text.
    tokenizer.skipLine();
    EXPECT_EQ(tokenizer.current().code, TatTokenCode::End);
}
