#pragma once

#include "engine/app/Window.h"

namespace qx::win32 {

// A child window with scroll-bar and mouse-wheel scrolling.
class View : public Window {
public:
    View() = default;
    ~View() override = default;

    LResult onMouseWheel(uint32_t keys, int32_t delta, Point p) override;
    void onHScroll(uint32_t request, int32_t position, WindowHandle bar) override;
    void onVScroll(uint32_t request, int32_t position, WindowHandle bar) override;
    // Moves the window content; nothing when both are 0.
    virtual void scrollContent(int32_t dx, int32_t dy);
    virtual void onActivateView(bool active);

    // Horizontal and vertical positions; 0 for a bar that cannot be read.
    Point getScrollPos() const;
    // Moves both bars by the deltas and answers the positions kept.
    Point scrollBy(int32_t dx, int32_t dy);

    int32_t wheelRemainder() const { return m_wheelRemainder; }

protected:
    // The amount a scroll-bar request moves the given bar.
    int32_t scrollAmount(ScrollBar bar, uint32_t request, int32_t trackPosition) const;
    void scrollOn(ScrollBar bar, uint32_t request, int32_t trackPosition);

    bool m_disableNoScroll = false;
    int32_t m_lineStep = 1;
    int32_t m_wheelStepsPerNotch = 1;
    int32_t m_wheelRemainder = 0;
};

} // namespace qx::win32
