#pragma once

#include "engine/app/Window.h"
#include "engine/core/RCriticalSection.h"

namespace qx::win32 {

class View;

// A top-level window that lays out an optional tool bar, an optional status
// bar and one child view.
class FrameWindow : public Window {
public:
    FrameWindow() = default;
    // Deletes the tool bar and status bar objects first.
    ~FrameWindow() override;

    LResult onCreate() override;
    bool onClose() override;
    void onSize(uint32_t type, Point size) override;
    void onActivate(uint32_t state, bool minimised) override;
    LResult onMessage(uint32_t id, uint64_t wParam, int64_t lParam) override;

    // Places the bars and the view in a client area of width by height.
    void resizeView(int32_t width, int32_t height);

    View* view() const { return m_view; }
    void setView(View* view);
    View* activeView() const { return m_activeView; }
    void setActiveView(View* view);
    // The frame takes ownership of the bars.
    void setToolBar(Window* bar);
    void setStatusBar(Window* bar);

    // The frame that was activated last (the first created until then).
    static FrameWindow* activeFrame();
    // Guards the frames' child pointers and the active frame; taken before
    // the window lock when both are needed.
    static RCriticalSection& frameLock();

protected:
    View* m_view = nullptr;
    View* m_activeView = nullptr;
    Window* m_toolBar = nullptr;
    Window* m_statusBar = nullptr;

private:
    void deleteBars();
};

} // namespace qx::win32
