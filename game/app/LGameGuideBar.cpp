/*
 * Keeps the button guide as an id and builds its text from that id whenever it is set. push saves
 * just the id, so pop has to rebuild the text through set, or clear the bar through reset when the
 * saved id is 0.
 */
#include "game/app/LGameGuideBar.h"

#include <array>
#include <utility>

#include "game/app/TextTable.h"
#include "game/app/TovPlayTables.h"

namespace {

void replaceFirst(std::u16string& text, std::u16string_view from, std::u16string_view to)
{
    const size_t at = text.find(from);
    if (at != std::u16string::npos)
        text.replace(at, from.size(), to);
}

// The button marks of the texts become the key font's button pictures.
constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 3> kKeyMarks = {{
    {u"Ⓐ", u"\u3280\u3288"},
    {u"Ⓑ", u"\u3281\u3288"},
    {u"Ⓧ", u"\u3284\u3288"},
}};

}

std::u16string LGameGuideBar::guideText(int32_t id)
{
    return decorate(id, TextTable::getUiText(TovGuideKeyTable::key(id)));
}

std::u16string LGameGuideBar::decorate(int32_t id, std::u16string text)
{
    if (id == kControlSettings) {
        // The back mark has to go before the loop below, which would turn its Ⓑ into picture
        // characters that this search no longer matches.
        replaceFirst(text, u"　Ⓑ 戻る", u"");
        text.insert(0, u"⑿ 操作設定　");
    }
    for (const auto& [mark, keys] : kKeyMarks)
        replaceFirst(text, mark, keys);
    return text;
}

void LGameGuideBar::set(int32_t id)
{
    m_currentId = id;
    // The text-only id shows the bar with an empty text and skips the table lookup.
    m_text = id == kTextOnly ? std::u16string() : guideText(id);
    m_barShown = true;
    m_textShown = true;
}

void LGameGuideBar::reset()
{
    m_text.clear();
    m_leftText.clear();
    m_barShown = false;
    m_textShown = false;
    m_leftTextShown = false;
    m_stack.clear();
    m_currentId = 0;
}

void LGameGuideBar::push()
{
    m_stack.push_back(m_currentId);
}

bool LGameGuideBar::pop()
{
    if (m_stack.empty()) {
        m_text.clear();
        return false;
    }
    const int32_t id = m_stack.back();
    m_stack.pop_back();
    m_currentId = id;
    // Id 0 stands for no guide. Its reset also empties the stack, so ids pushed below it are
    // dropped.
    if (id != 0)
        set(id);
    else
        reset();
    return true;
}
