/*
 * Turns the characters of a scenario source into tokens, one per nextToken() call. Queued tokens
 * are served first; after that scan() handles brackets, commas, blanks, line ends and comments
 * itself and leaves other characters to scanRun(). A bracket yields its own token and also sets
 * m_subState, which tells scanRun() where the next run ends and which code it gets. That state
 * lasts between calls and is not changed by queued tokens, so the meaning of a run depends on what
 * was last read from the stream.
 */
#include "script/TatTokenizer.h"

#include <utility>

#include "engine/core/RTextConverter.h"
#include "script/TatCommandNames.h"
#include "script/TatCompileDiagnostics.h"
#include "script/TatEncodeStream.h"

namespace {

constexpr int32_t kEnd = TatEncodeStream::kEnd;
constexpr char16_t kSpeakerOpen = u'\u3010';
constexpr char16_t kSpeakerClose = u'\u3011';
constexpr int32_t kUnclosedCommentWarning = 5;
constexpr int32_t kUnknownWordError = 53;

// Adds one code point as UTF-16. From 0x10000 up it becomes a surrogate pair, put together from
// bytes with the low one first: U+1F600 comes as 3D D8 00 DE and is stored as D83D DE00.
void append(std::u16string& text, int32_t character)
{
    if (character < 0x10000) {
        text.push_back(static_cast<char16_t>(character));
        return;
    }
    RTextConverter::Encoded units;
    RTextConverter::encodeUtf16(static_cast<char32_t>(character), false, units);
    text.push_back(static_cast<char16_t>(units[0] | (units[1] << 8)));
    text.push_back(static_cast<char16_t>(units[2] | (units[3] << 8)));
}

bool isBlank(int32_t c)
{
    return c == '\t' || c == ' ';
}

bool isLineEnd(int32_t c)
{
    return c == '\n' || c == '\r';
}

}

// Both arguments are kept as references, so they have to outlive the tokenizer.
TatTokenizer::TatTokenizer(TatEncodeStream& stream, TatCompileDiagnostics& diagnostics)
    : m_stream(stream)
    , m_diagnostics(diagnostics)
{
}

void TatTokenizer::nextToken(bool skipBlanks)
{
    while (!m_queued.empty()) {
        TatToken token = std::move(m_queued.back());
        m_queued.pop_back();
        // A queued blank is dropped even when the caller passed skipBlanks as false.
        if (token.code != TatTokenCode::Blank) {
            m_current = std::move(token);
            return;
        }
    }
    // scan() returns false after an unknown command name or a block comment within one line;
    // neither makes a token, so scanning goes on.
    while (!scan(skipBlanks)) {
    }
}

void TatTokenizer::pushBackToken(std::u16string text, TatTokenCode code)
{
    m_queued.push_back({code, std::move(text)});
}

void TatTokenizer::skipLine()
{
    // Needed for the end of the source, where no setToken() call replaces the old text.
    m_current.text.clear();
    int32_t c;
    do
        c = m_stream.getChar();
    while (c != kEnd && !isLineEnd(c));
    if (c == kEnd)
        m_current.code = TatTokenCode::End;
    else
        readLineEnd(c);
}

void TatTokenizer::setToken(TatTokenCode code, char16_t character)
{
    m_current.code = code;
    m_current.text.assign(1, character);
}

void TatTokenizer::countLineEnd(int32_t character)
{
    if (character == '\r') {
        const int32_t next = m_stream.getChar();
        // The character after a lone "\r" belongs to the next token. "\r\r\n" thus counts two
        // lines: the first "\r" puts the second back, which then takes the "\n" with it.
        if (next != '\n')
            m_stream.ungetChar(next);
    }
    ++m_line;
}

void TatTokenizer::readLineEnd(int32_t character)
{
    countLineEnd(character);
    setToken(TatTokenCode::LineEnd, u'\n');
}

bool TatTokenizer::scan(bool skipBlanks)
{
    int32_t c = m_stream.getChar();
    if (skipBlanks) {
        while (isBlank(c))
            c = m_stream.getChar();
    }
    // Used for the one-character tokens, which all fit in 16 bits. scanRun() gets the uncut c, so
    // that larger code points survive.
    const char16_t unit = static_cast<char16_t>(c);
    switch (c) {
    case kEnd:
        m_current.code = TatTokenCode::End;
        m_current.text.clear();
        return true;
    case '\t':
    case ' ':
        setToken(TatTokenCode::Blank, unit);
        return true;
    case '\n':
    case '\r':
        readLineEnd(c);
        return true;
    case ',':
        setToken(TatTokenCode::Comma, unit);
        return true;
    // Brackets are not nested: an opening one replaces whatever state was set, and a closing one
    // goes back to Plain.
    case '<':
        m_subState = SubState::CommandName;
        setToken(TatTokenCode::TagOpen, unit);
        return true;
    case '>':
        m_subState = SubState::Plain;
        setToken(TatTokenCode::TagClose, unit);
        return true;
    case kSpeakerOpen:
        m_subState = SubState::Speaker;
        setToken(TatTokenCode::SpeakerOpen, unit);
        return true;
    case kSpeakerClose:
        m_subState = SubState::Plain;
        setToken(TatTokenCode::SpeakerClose, unit);
        return true;
    case '[':
        m_subState = SubState::Label;
        setToken(TatTokenCode::LabelOpen, unit);
        return true;
    case ']':
        m_subState = SubState::Plain;
        setToken(TatTokenCode::LabelClose, unit);
        return true;
    case '{':
        m_subState = SubState::FileMark;
        setToken(TatTokenCode::FileOpen, unit);
        return true;
    case '}':
        m_subState = SubState::Plain;
        setToken(TatTokenCode::FileClose, unit);
        return true;
    case '/': {
        const int32_t next = m_stream.getChar();
        if (next == '*')
            return scanBlockComment();
        if (next == '/') {
            skipLine();
            return true;
        }
        // A single "/" is ordinary text. The character after it has to be back in the stream
        // before scanRun() reads on from there.
        m_stream.ungetChar(next);
        break;
    }
    default:
        break;
    }
    return scanRun(c);
}

bool TatTokenizer::scanBlockComment()
{
    // Kept because m_line moves on inside the comment, while the warning should point to where it
    // began.
    const int32_t firstLine = m_line;
    bool spansLines = false;
    for (;;) {
        const int32_t c = m_stream.getChar();
        if (c == kEnd) {
            m_diagnostics.reportWarning(kUnclosedCommentWarning, firstLine);
            m_current.code = TatTokenCode::End;
            m_current.text.clear();
            return true;
        }
        if (c == '*') {
            const int32_t next = m_stream.getChar();
            if (next == '/')
                break;
            m_stream.ungetChar(next);
        } else if (isLineEnd(c)) {
            countLineEnd(c);
            spansLines = true;
        }
    }
    if (!spansLines)
        return false;
    setToken(TatTokenCode::LineEnd, u'\n');
    return true;
}

// Collects a run that starts with a character scan() has already consumed. A character that ends
// the run is put back, so that the next scan() makes its own token of it.
bool TatTokenizer::scanRun(int32_t first)
{
    std::u16string& text = m_current.text;
    text.clear();
    append(text, first);
    switch (m_subState) {
    case SubState::Plain:
        for (;;) {
            const int32_t c = m_stream.getChar();
            if (c == kEnd)
                break;
            // Commas, line ends and other brackets stay in the text: "ab,[c]<" gives the Text
            // "ab,[c]". A "[" opens a label when it is the first character scan() sees.
            if (c == '<' || c == '>') {
                m_stream.ungetChar(c);
                break;
            }
            if (c == '/') {
                const int32_t next = m_stream.getChar();
                m_stream.ungetChar(next);
                if (next == '/' || next == '*') {
                    m_stream.ungetChar(c);
                    break;
                }
            }
            append(text, c);
        }
        m_current.code = TatTokenCode::Text;
        return true;
    case SubState::CommandName:
        for (;;) {
            const int32_t c = m_stream.getChar();
            if (c == kEnd)
                break;
            if (isBlank(c) || isLineEnd(c) || c == ',') {
                // The words that follow are arguments. With a known name, "<Name a,b>" gives
                // TagOpen, Command, Argument "a", Comma, Argument "b" and TagClose.
                m_subState = SubState::Arguments;
                m_stream.ungetChar(c);
                break;
            }
            if (c == '<' || c == '>') {
                m_stream.ungetChar(c);
                break;
            }
            append(text, c);
        }
        // An unknown word is reported and dropped, but the state stays as set, so its arguments
        // still come out as tokens.
        if (!isTatCommandName(text)) {
            m_diagnostics.reportError(kUnknownWordError, m_line, text);
            return false;
        }
        m_current.code = TatTokenCode::Command;
        return true;
    case SubState::Arguments: {
        // Inside parentheses blanks, commas and brackets belong to the
        // argument; the first ")" ends that.
        bool inParentheses = first == '(';
        for (;;) {
            const int32_t c = m_stream.getChar();
            if (c == kEnd)
                break;
            if (!inParentheses && (isBlank(c) || isLineEnd(c) || c == ',' || c == '<' || c == '>')) {
                m_stream.ungetChar(c);
                break;
            }
            // A flag and not a depth: "f(a, b)" is one argument, while "f((a) b)" is cut into
            // "f((a)" and "b)".
            if (c == '(')
                inParentheses = true;
            else if (c == ')')
                inParentheses = false;
            append(text, c);
        }
        m_current.code = TatTokenCode::Argument;
        return true;
    }
    case SubState::Speaker:
    case SubState::Label:
    case SubState::FileMark: {
        // Only the bracket pair of the current state ends the run, so blanks and commas inside a
        // speaker name, label or file mark belong to it.
        const auto [open, close] = m_subState == SubState::Speaker ? std::pair<int32_t, int32_t>(kSpeakerOpen, kSpeakerClose)
                                   : m_subState == SubState::Label ? std::pair<int32_t, int32_t>('[', ']')
                                                                   : std::pair<int32_t, int32_t>('{', '}');
        for (;;) {
            const int32_t c = m_stream.getChar();
            if (c == kEnd)
                break;
            if (c == open || c == close) {
                m_stream.ungetChar(c);
                break;
            }
            append(text, c);
        }
        m_current.code = TatTokenCode::Argument;
        return true;
    }
    }
    return true;
}
