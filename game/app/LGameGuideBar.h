#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bottom button-guide bar: the guide id shown, the pushed ids, and what
// the bar and its guide text show.
class LGameGuideBar {
public:
    static constexpr int32_t kTextOnly = 1;
    static constexpr int32_t kControlSettings = 23;

    void set(int32_t id);
    void reset();
    void push();
    // False on an empty stack, which empties the text and leaves the bar.
    bool pop();

    // The UI text of the guide id's key, decorated.
    static std::u16string guideText(int32_t id);
    // Id 23's text without its back mark and with the control-settings
    // prefix; the first of each button mark becomes the key font's picture.
    static std::u16string decorate(int32_t id, std::u16string text);

    int32_t currentId() const { return m_currentId; }
    const std::vector<int32_t>& stack() const { return m_stack; }
    const std::u16string& text() const { return m_text; }
    const std::u16string& leftText() const { return m_leftText; }
    bool isBarShown() const { return m_barShown; }
    bool isTextShown() const { return m_textShown; }

private:
    int32_t m_currentId = 0;
    std::vector<int32_t> m_stack;
    std::u16string m_text;
    std::u16string m_leftText;
    bool m_barShown = false;
    bool m_textShown = false;
    bool m_leftTextShown = false;
};
