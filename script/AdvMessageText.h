#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A message as typed: its units with the control codes, lines separated by
// line feeds, closed by an end mark. At most kMaxUnits units are kept; the
// rest of a longer text is dropped.
class AdvMessageText {
public:
    static constexpr int32_t kMaxUnits = 1023;
    static constexpr char16_t kEndMark = 0;

    void clear();
    // Copies the text; a final line feed becomes the end mark, otherwise the
    // end mark closes one more line.
    void append(std::u16string_view text);
    // After a speaker's name: its end mark becomes the line feed of the name line.
    void endMarkToLineFeed();

    // The end mark at and past the end.
    char16_t at(int32_t position) const
    {
        return position >= 0 && position < length() ? m_units[static_cast<size_t>(position)] : kEndMark;
    }
    int32_t length() const { return static_cast<int32_t>(m_units.size()); }
    int32_t lineCount() const { return m_lines; }
    std::u16string_view units() const { return m_units; }

private:
    std::u16string m_units;
    int32_t m_lines = 0;
};
