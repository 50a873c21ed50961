#pragma once

#include "engine/core/rs_ptr.h"
#include "layout/LFrameLayer.h"
#include "layout/LTextLayer.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// The scrolling lists of the language select and the script run test: text
// rows in a window and a blinking cursor bar on the selected one.
class DebugScrollList {
public:
    DebugScrollList(int32_t count, int32_t visibleRows, int32_t barPriority, int32_t rowPriority);
    ~DebugScrollList();
    DebugScrollList(const DebugScrollList&) = delete;
    DebugScrollList& operator=(const DebugScrollList&) = delete;

    int32_t rowHeight() const { return m_rowHeight; }
    const std::vector<rs_ptr<LTextLayer>>& rows() const { return m_rows; }
    void setBarVisible(bool visible) { m_bar->setVisible(visible); }

    // Up and Down move one row, wrapping only on a new press, never by
    // repeat; Left and Right move a window, stopping at the ends.
    int32_t moveCursor(int32_t player, int32_t cursor) const;
    // Clamps the cursor and scrolls the window to it from `before`.
    void follow(int32_t& cursor, int32_t before);
    // Redraws when the cursor or the window moved: rows at (rowX, listY +
    // r x row height - 1), the bar `barX` beyond its half width.
    void draw(int32_t cursor, float rowX, float listY, float barX,
              const std::function<std::u16string_view(int32_t)>& name);

    int32_t top = 0;

private:
    int32_t m_count;
    int32_t m_visible;
    int32_t m_rowHeight = 0;
    int32_t m_drawnCursor = -1;
    int32_t m_drawnTop = -1;
    rs_ptr<LFrameLayer> m_bar;
    std::vector<rs_ptr<LTextLayer>> m_rows;
};
