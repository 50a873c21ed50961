#include "script/AdvMessageText.h"

#include <algorithm>

void AdvMessageText::clear()
{
    m_units.clear();
    m_lines = 0;
}

void AdvMessageText::append(std::u16string_view text)
{
    const size_t room = static_cast<size_t>(kMaxUnits) - std::min(m_units.size(), size_t{kMaxUnits});
    const std::u16string_view kept = text.substr(0, std::min(room, text.size()));
    m_units.append(kept);
    m_lines += static_cast<int32_t>(std::count(kept.begin(), kept.end(), u'\n'));
    // The end mark is implied at length(); a final line feed is that mark.
    if (!m_units.empty() && m_units.back() == u'\n' && !kept.empty())
        m_units.pop_back();
    else
        ++m_lines;
}

void AdvMessageText::endMarkToLineFeed()
{
    if (length() < kMaxUnits)
        m_units.push_back(u'\n');
}
