/*
 * Shows a long list through a fixed set of text rows that are refilled as the window scrolls. The
 * caller owns the cursor and each update passes it through moveCursor, then follow, then draw.
 * follow keeps the cursor in range and sets top, and draw compares both with the last drawn pair
 * to skip needless work.
 */
#include "game/debug/DebugScrollList.h"

#include "engine/input/RInputUtil.h"
#include "game/app/GameApp.h"
#include "game/debug/DebugInput.h"
#include "layout/LFontLookup.h"
#include "layout/LLayerBehavior.h"
#include "layout/LListUtil.h"

#include <algorithm>

DebugScrollList::DebugScrollList(int32_t count, int32_t visibleRows, int32_t barPriority, int32_t rowPriority)
    : m_count(count), m_visible(visibleRows)
{
    const rs_ptr<RFont> font = LFontLookup::findFont(1);
    // Without font 1 the height is 0, which puts all rows on the same line.
    m_rowHeight = font && font->fontData() ? int32_t(font->fontData()->getCellHeight()) : 0;
    rs_ptr<LAnimeData> anime;
    if (GameApp* app = GameApp::instance())
        app->getAnimeData(anime, 0);
    m_bar = new LFrameLayer(0, barPriority, anime);
    m_bar->setParts(0, -1, -1, -1, 21, 22, 23, -1, -1, -1);
    m_bar->width = 896.0f;
    m_bar->height = float(m_rowHeight);
    m_bar->setColorRGBA(236.0f / 255.0f, 215.0f / 255.0f, 158.0f / 255.0f, 1.0f);
    // No pointer to the behaviour is kept, so the destructor removes it by way of the bar's layer.
    new LLayerBehavior_blinkAlpha(rs_ptr<LLayer>(m_bar.get()), 60, 1.0f, 0.2f);
    for (int32_t i = 0; i < visibleRows; ++i)
        m_rows.push_back(new LTextLayer(0, rowPriority, 1, 0, 0));
}

DebugScrollList::~DebugScrollList()
{
    LLayerBehavior::removeAllForLayer(rs_ptr<LLayer>(m_bar.get()));
}

int32_t DebugScrollList::moveCursor(int32_t player, int32_t cursor) const
{
    using namespace debuginput;
    const int32_t last = m_count - 1;
    if (RInputUtil::isRepeatedFast(player, kUp)) {
        // -1 stands for no selection; the first press in either direction lands on row 0.
        if (cursor == -1)
            cursor = 0;
        else if (cursor > 0)
            --cursor;
        else if (RInputUtil::isTriggered(player, kUp))
            cursor = last;
    }
    if (RInputUtil::isRepeatedFast(player, kDown)) {
        if (cursor == -1)
            cursor = 0;
        else if (cursor < last)
            ++cursor;
        else if (RInputUtil::isTriggered(player, kDown))
            cursor = 0;
    }
    // A jump past an end stops there: with 4 items and a window of 10, Right from row 1 gives 11,
    // clamped to 3.
    if (RInputUtil::isRepeated(player, kLeft))
        cursor = std::clamp(cursor - m_visible, 0, last);
    if (RInputUtil::isRepeated(player, kRight))
        cursor = std::clamp(cursor + m_visible, 0, last);
    return cursor;
}

void DebugScrollList::follow(int32_t& cursor, int32_t before)
{
    // The list needs at least one item, since std::clamp is undefined when the upper bound is
    // below the lower. A cursor of -1 becomes 0 here.
    cursor = std::clamp(cursor, 0, m_count - 1);
    top = LListUtil::calcScrollTop(cursor, top, m_visible, m_count, before);
}

void DebugScrollList::draw(int32_t cursor, float rowX, float listY, float barX,
                           const std::function<std::u16string_view(int32_t)>& name)
{
    // A name that changes while cursor and top stay the same is not redrawn.
    if (cursor == m_drawnCursor && top == m_drawnTop)
        return;
    m_drawnCursor = cursor;
    m_drawnTop = top;
    // Hidden first, so the bar stays hidden when the cursor's row is outside the window.
    m_bar->setVisible(false);
    for (int32_t r = 0; r < m_visible && top + r < m_count; ++r) {
        LTextLayer& row = *m_rows[size_t(r)];
        row.clearText();
        row.setPosition(rowX, listY + float(r * m_rowHeight) - 1.0f);
        row.setColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
        row.setText(name(top + r));
        if (top + r == cursor) {
            // Half the bar's size is added to each coordinate: with barX 30, x is 896 / 2 + 30 =
            // 478.
            m_bar->setPosition(m_bar->width / 2.0f + barX, m_bar->height / 2.0f + listY + float(r * m_rowHeight));
            m_bar->setVisible(true);
        }
    }
}
