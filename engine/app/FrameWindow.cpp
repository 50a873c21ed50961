/*
 * Keeps a frame's bars and view in place and tracks which frame is active. Size messages lead to
 * resizeView(), which puts the status bar at the bottom, the tool bar at the top and the view in
 * what is left. The child pointers and the global active frame are changed under frameLock(). Bars
 * are owned and deleted here, while views are only pointed to.
 */
#include "engine/app/FrameWindow.h"

#include "engine/app/View.h"

#include <mutex>

namespace qx::win32 {

namespace {

FrameWindow* g_activeFrame = nullptr;

constexpr uint32_t SB_SETTEXTW = 0x040B;
constexpr uint64_t SBT_NOBORDERS_PART0 = 256;

} // namespace

// A function-local static is built on first use, so the lock is ready even for a caller that runs
// during static initialisation.
RCriticalSection& FrameWindow::frameLock()
{
    static RCriticalSection lock;
    return lock;
}

FrameWindow* FrameWindow::activeFrame()
{
    std::scoped_lock guard(frameLock());
    return g_activeFrame;
}

FrameWindow::~FrameWindow()
{
    std::scoped_lock guard(frameLock());
    deleteBars();
    // A deleted frame must not stay the active one.
    if (g_activeFrame == this)
        g_activeFrame = nullptr;
}

// Callers hold frameLock(). The pointers are cleared after the delete, so the destructor finds
// nothing left to do when onClose() has already run.
void FrameWindow::deleteBars()
{
    delete m_toolBar;
    m_toolBar = nullptr;
    delete m_statusBar;
    m_statusBar = nullptr;
}

void FrameWindow::setView(View* view)
{
    std::scoped_lock guard(frameLock());
    m_view = view;
}

void FrameWindow::setActiveView(View* view)
{
    std::scoped_lock guard(frameLock());
    m_activeView = view;
}

// The frame deletes the bar it had, so a null bar simply removes it.
void FrameWindow::setToolBar(Window* bar)
{
    std::scoped_lock guard(frameLock());
    delete m_toolBar;
    m_toolBar = bar;
}

void FrameWindow::setStatusBar(Window* bar)
{
    std::scoped_lock guard(frameLock());
    delete m_statusBar;
    m_statusBar = bar;
}

LResult FrameWindow::onCreate()
{
    {
        // The inner block releases frameLock() before the base class's onCreate() runs.
        std::scoped_lock guard(frameLock());
        if (!g_activeFrame)
            g_activeFrame = this;
    }
    return Window::onCreate();
}

bool FrameWindow::onClose()
{
    std::scoped_lock guard(frameLock());
    deleteBars();
    return true;
}

// State 0 means deactivation. It leaves g_activeFrame alone, so activeFrame() still answers with
// this frame until another is activated; the active view is told of both changes.
void FrameWindow::onActivate(uint32_t state, bool)
{
    std::scoped_lock guard(frameLock());
    if (state != 0)
        g_activeFrame = this;
    if (m_activeView)
        m_activeView->onActivateView(state != 0);
}

void FrameWindow::onSize(uint32_t type, Point size)
{
    callDefaultProc();
    // A minimised window has no useful client area, so the children keep their last layout.
    if (type != SIZE_MINIMIZED)
        resizeView(size.x, size.y);
}

LResult FrameWindow::onMessage(uint32_t id, uint64_t wParam, int64_t lParam)
{
    if (id == WM_MENUSELECT && hiWord(wParam) != 0) {
        std::scoped_lock guard(frameLock());
        if (m_statusBar) {
            // The program carries no string resources, so every menu item's
            // help text is the empty one.
            static const char16_t empty[] = u"";
            WindowRegistry::sendMessage(m_statusBar->handle(),
                                        {SB_SETTEXTW, SBT_NOBORDERS_PART0,
                                         static_cast<int64_t>(reinterpret_cast<intptr_t>(empty))});
        }
    }
    return Window::onMessage(id, wParam, lParam);
}

// In a client area of 800 by 600 with a 28-high tool bar and a 20-high status bar, the status bar
// goes to y = 580 and the view to y = 28 with a height of 552.
void FrameWindow::resizeView(int32_t width, int32_t height)
{
    std::scoped_lock frame(frameLock());
    std::scoped_lock window(WindowRegistry::windowLock());
    int32_t bottom = 0;
    if (m_statusBar) {
        int32_t barHeight = m_statusBar->getWindowSize().y;
        WindowRegistry::setWindowPos(m_statusBar->handle(), 0, height - barHeight, width, barHeight, 0);
        // Read again after the move, so the view is fitted to the height the bar really took.
        bottom = m_statusBar->getWindowSize().y;
    }
    int32_t top = 0;
    if (m_toolBar) {
        top = m_toolBar->getWindowSize().y;
        WindowRegistry::setWindowPos(m_toolBar->handle(), 0, 0, width, top, SWP_NOMOVE);
    }
    if (m_view)
        WindowRegistry::setWindowPos(m_view->handle(), 0, top, width, height - bottom - top, 0);
}

} // namespace qx::win32
