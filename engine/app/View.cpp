/*
 * Turns scroll-bar requests and wheel turns into new bar positions and a repaint. Both paths read
 * the position, move the bar through scrollBy() and compare with what the bar kept, so
 * scrollContent() gets the distance really moved, not the one asked for. The window lock is held
 * over the whole sequence and taken again by the inner calls, so it must be re-entrant.
 */
#include "engine/app/View.h"

#include <algorithm>
#include <mutex>

namespace qx::win32 {

Point View::getScrollPos() const
{
    std::scoped_lock guard(WindowRegistry::windowLock());
    Point p;
    ScrollInfo info;
    if (WindowRegistry::getScrollInfo(m_hwnd, ScrollBar::Horizontal, info))
        p.x = info.pos;
    if (WindowRegistry::getScrollInfo(m_hwnd, ScrollBar::Vertical, info))
        p.y = info.pos;
    return p;
}

Point View::scrollBy(int32_t dx, int32_t dy)
{
    std::scoped_lock guard(WindowRegistry::windowLock());
    Point now = getScrollPos();
    return {WindowRegistry::setScrollPos(m_hwnd, ScrollBar::Horizontal, now.x + dx),
            WindowRegistry::setScrollPos(m_hwnd, ScrollBar::Vertical, now.y + dy)};
}

void View::scrollContent(int32_t dx, int32_t dy)
{
    // When the bar kept its old position, there is nothing to repaint.
    if (dx == 0 && dy == 0)
        return;
    // The content is drawn anew; what was shown must be painted again.
    WindowRegistry::sendMessage(m_hwnd, {WM_PAINT, 0, 0});
}

void View::onActivateView(bool) {}

// The answer is relative to the present position, so a thumb dragged to 40 with the bar at 25
// gives 15. An unknown request or an unreadable bar gives 0, which scrollOn() takes as nothing to
// do.
int32_t View::scrollAmount(ScrollBar bar, uint32_t request, int32_t trackPosition) const
{
    ScrollInfo info;
    if (!WindowRegistry::getScrollInfo(m_hwnd, bar, info))
        return 0;
    const int32_t page = static_cast<int32_t>(info.page);
    switch (request) {
    case SB_LINEUP: return -m_lineStep;
    case SB_LINEDOWN: return m_lineStep;
    case SB_PAGEUP: return -page;
    case SB_PAGEDOWN: return page;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return trackPosition - info.pos;
    case SB_TOP: return info.min - info.pos;
    case SB_BOTTOM: return info.max - info.pos;
    default: return 0;
    }
}

void View::scrollOn(ScrollBar bar, uint32_t request, int32_t trackPosition)
{
    std::scoped_lock guard(WindowRegistry::windowLock());
    int32_t amount = scrollAmount(bar, request, trackPosition);
    if (amount == 0)
        return;
    Point before = getScrollPos();
    Point after = bar == ScrollBar::Horizontal ? scrollBy(amount, 0) : scrollBy(0, amount);
    if (bar == ScrollBar::Horizontal)
        scrollContent(before.x - after.x, 0);
    else
        scrollContent(0, before.y - after.y);
}

void View::onHScroll(uint32_t request, int32_t position, WindowHandle)
{
    scrollOn(ScrollBar::Horizontal, request, position);
}

void View::onVScroll(uint32_t request, int32_t position, WindowHandle)
{
    scrollOn(ScrollBar::Vertical, request, position);
}

LResult View::onMouseWheel(uint32_t, int32_t delta, Point)
{
    std::scoped_lock guard(WindowRegistry::windowLock());
    // More steps per notch than wheel units still makes a step of one unit.
    const int32_t step = std::max(1, WHEEL_DELTA / std::max(1, m_wheelStepsPerNotch));
    int32_t steps = delta / step;
    // Small deltas add up until they make a step: with a step of 60, deltas of 25 give 25, 50,
    // then 75, which scrolls one step and keeps 15.
    if (steps == 0) {
        m_wheelRemainder += delta;
        if (m_wheelRemainder > -step && m_wheelRemainder < step)
            return 0;
        steps = m_wheelRemainder / step;
        m_wheelRemainder %= step;
    }
    Point before = getScrollPos();
    // A positive delta must lower the position, hence the minus.
    Point after = scrollBy(0, -steps);
    scrollContent(0, before.y - after.y);
    return steps;
}

} // namespace qx::win32
