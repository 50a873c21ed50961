#include "game/app/LGameGuideBar.h"

#include <array>
#include <utility>

#include "engine/fs/RResourceUtil.h"
#include "game/app/LGameHudText.h"
#include "game/app/TextTable.h"
#include "game/app/TovPlayTables.h"

namespace {

void replaceFirst(std::u16string& text, std::u16string_view from, std::u16string_view to)
{
    const size_t at = text.find(from);
    if (at != std::u16string::npos)
        text.replace(at, from.size(), to);
}

constexpr float kBarY = 672.0f;
constexpr float kGuideRight = 1240.0f;
constexpr float kGuideY = 678.0f;
constexpr float kTextGrey = 240.0f / 255.0f;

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
        replaceFirst(text, u"　Ⓑ 戻る", u"");
        text.insert(0, u"⑿ 操作設定　");
    }
    for (const auto& [mark, keys] : kKeyMarks)
        replaceFirst(text, mark, keys);
    return text;
}

void LGameGuideBar::create()
{
    m_bar = new LImageLayer(0, 4, RResourceUtil::loadTexture(RResourceUtil::kSpecPrefix, u"/spec_win/ui/tov_ui_blackbar.rtex"));
    m_bar->setPosition(0.0f, kBarY);
    m_bar->setVisible(false);
    m_guide = makeHudText(3, kTextGrey, kGuideRight, kBarY, 0.6f);
    m_left = makeHudText(3, kTextGrey, 40.0f, kBarY, 0.8f);
    m_currentId = 0;
    m_stack.clear();
}

void LGameGuideBar::present(bool place)
{
    if (!m_bar)
        return;
    m_guide->setText(m_text);
    if (place) {
        m_guide->rebuild();
        m_guide->setPosition(kGuideRight - m_guide->textWidth, kGuideY);
    }
    m_bar->setVisible(m_barShown);
    m_guide->setVisible(m_textShown);
}

void LGameGuideBar::set(int32_t id)
{
    m_currentId = id;
    m_text = id == kTextOnly ? std::u16string() : guideText(id);
    m_barShown = true;
    m_textShown = true;
    present(true);
}

void LGameGuideBar::reset()
{
    m_text.clear();
    m_barShown = false;
    m_textShown = false;
    m_stack.clear();
    m_currentId = 0;
    present(false);
    if (m_left) {
        m_left->clearText();
        m_left->setVisible(false);
    }
}

void LGameGuideBar::push()
{
    m_stack.push_back(m_currentId);
}

bool LGameGuideBar::pop()
{
    if (m_stack.empty()) {
        m_text.clear();
        present(false);
        return false;
    }
    const int32_t id = m_stack.back();
    m_stack.pop_back();
    m_currentId = id;
    if (id != 0)
        set(id);
    else
        reset();
    return true;
}
