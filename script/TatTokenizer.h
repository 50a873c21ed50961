#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TatCompileDiagnostics;
class TatEncodeStream;

enum class TatTokenCode : int32_t {
    End = 0,
    // "\n", "\r\n" or a lone "\r"; also a line comment and a block comment over several lines.
    LineEnd = 1,
    // A tab or space, when blanks are not skipped.
    Blank = 2,
    Comma = 54,
    TagOpen = 115,
    TagClose = 116,
    Command = 117,
    // The text of a command argument, speaker name, label or file mark.
    Argument = 118,
    Text = 119,
    SpeakerOpen = 120,
    SpeakerClose = 121,
    LabelOpen = 122,
    LabelClose = 123,
    FileOpen = 124,
    FileClose = 125,
};

struct TatToken {
    TatTokenCode code = TatTokenCode::End;
    std::u16string text;
};

// Cuts a scenario source into tokens. What a run of characters means
// depends on the bracket it stands in, which the brackets themselves set.
class TatTokenizer {
public:
    TatTokenizer(TatEncodeStream& stream, TatCompileDiagnostics& diagnostics);

    // Reads the next token into current(): a queued one first, else from the source.
    void nextToken(bool skipBlanks = true);
    // Queues a token to be read before the source again; the one queued last is read first.
    void pushBackToken(std::u16string text, TatTokenCode code);
    // Reads over the rest of the line; the token becomes that line end, or the end.
    void skipLine();

    const TatToken& current() const { return m_current; }
    int32_t line() const { return m_line; }

private:
    enum class SubState { Plain = 0, CommandName = 1, Arguments = 2, Speaker = 11, Label = 21, FileMark = 31 };

    // Scans one token; false when it was a word to report and scanning goes on.
    bool scan(bool skipBlanks);
    bool scanRun(int32_t first);
    bool scanBlockComment();
    void setToken(TatTokenCode code, char16_t character);
    // Reads over the "\n" of a "\r\n" and counts the line.
    void countLineEnd(int32_t character);
    void readLineEnd(int32_t character);

    TatEncodeStream& m_stream;
    TatCompileDiagnostics& m_diagnostics;
    int32_t m_line = 1;
    TatToken m_current;
    std::vector<TatToken> m_queued;
    SubState m_subState = SubState::Plain;
};
