/*
 * Steers the main window's drag-resizing, passes its focus to the view and turns its destruction
 * into a quit request. While an edge is dragged, onSizing() rewrites the proposed rectangle in
 * place, first snapping the client size and then fitting it to the aspect ratio, so the ratio has
 * the last word. The settings it reads are written under the window lock, which message dispatch
 * also holds. The two free functions at the end work on whichever main window is registered.
 */
#include "engine/app/WglMainWindow.h"

#include "engine/app/RAppBase.h"
#include "engine/app/WglMainView.h"
#include "engine/core/RSystem.h"
#include "engine/core/Task_async.h"

#include <atomic>
#include <mutex>

using namespace qx::win32;

namespace {

std::atomic<WglMainWindow*> g_mainWindow{nullptr};

} // namespace

WglMainWindow::WglMainWindow() : m_creatorThreadId(RSystem::currentThreadId()) {}

WglMainWindow* WglMainWindow::mainWindow()
{
    return g_mainWindow.load();
}

void WglMainWindow::setMainWindow(WglMainWindow* window)
{
    g_mainWindow.store(window);
}

// aspectRatio is client width over height and must be above 0, since onSizing() divides by it. The
// window keeps its present shape until the next drag.
void WglMainWindow::setKeepAspect(bool on, float aspectRatio)
{
    std::scoped_lock guard(WindowRegistry::windowLock());
    m_keepAspect = on;
    m_aspectRatio = aspectRatio;
}

void WglMainWindow::setSnapToSizes(bool on, int32_t baseWidth, int32_t baseHeight, int32_t tolerance)
{
    std::scoped_lock guard(WindowRegistry::windowLock());
    m_snapToSizes = on;
    m_snapBaseWidth = baseWidth;
    m_snapBaseHeight = baseHeight;
    m_snapTolerance = tolerance;
}

void WglMainWindow::onDestroy()
{
    // quitTask() is static and the lambda captures nothing, so the request does not need this
    // window to exist any more.
    qx::_impl::Task_async::post([] { WglMainWindow::quitTask(); }, RSystem::mainThreadId());
    callDefaultProc();
}

void WglMainWindow::onActivate(uint32_t, bool)
{
    if (WglMainView* view = WglMainView::mainView())
        WindowRegistry::setFocus(view->handle());
}

void WglMainWindow::quitTask()
{
    RAppBase* app = RAppBase::instance();
    if (app && app->isRunning())
        app->requestQuit();
}

// The factors are tried in rising order and the first hit wins. With base 800 and tolerance 16, a
// proposed 790 misses 200 and 400, lies within 784 to 816 and answers 10; 830 matches none and
// answers 0.
int32_t WglMainWindow::snapCorrection(int32_t proposed, int32_t base, int32_t tolerance)
{
    static const float kFactors[] = {0.25f, 0.5f, 1.0f, 2.0f, 3.0f, 4.0f};
    for (float f : kFactors) {
        int32_t target = static_cast<int32_t>(f * static_cast<float>(base));
        if (target - tolerance <= proposed && proposed <= target + tolerance)
            return target - proposed;
    }
    return 0;
}

void WglMainWindow::onSizing(uint32_t edge, WindowRect* rect)
{
    if (rect) {
        WindowRect window;
        WindowRect client;
        WindowRegistry::getWindowRect(m_hwnd, window);
        WindowRegistry::getClientRect(m_hwnd, client);
        // The frame's thickness, taken from the window as it stands. It is left out of the sizes
        // because the snap base and the ratio describe the client area.
        const int32_t borderW = window.width() - client.width();
        const int32_t borderH = window.height() - client.height();
        int32_t w = rect->width() - borderW;
        int32_t h = rect->height() - borderH;

        if (m_snapToSizes) {
            const bool left = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
            const bool right = edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
            const bool top = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
            const bool bottom = edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
            if (left || right) {
                // A positive correction means grow, so the left edge moves left or the right edge
                // moves right, and the opposite edge stays put.
                int32_t c = snapCorrection(w, m_snapBaseWidth, m_snapTolerance);
                if (left)
                    rect->left -= c;
                else
                    rect->right += c;
            }
            if (top || bottom) {
                int32_t c = snapCorrection(h, m_snapBaseHeight, m_snapTolerance);
                if (top)
                    rect->top -= c;
                else
                    rect->bottom += c;
            }
            w = rect->width() - borderW;
            h = rect->height() - borderH;
        }

        if (m_keepAspect && w != 0 && h != 0) {
            const float a = m_aspectRatio;
            const float fw = static_cast<float>(w);
            const float fh = static_cast<float>(h);
            // At a corner, the dimension that is too short is lengthened. With a ratio of 1.5, a
            // client area of 900 by 500 is wider (1.8), so the height becomes 600; 600 by 500 is
            // not, so the width becomes 750.
            const bool wider = fw / fh > a;
            auto heightFor = [&] { return static_cast<int32_t>(fw / a); };
            auto widthFor = [&] { return static_cast<int32_t>(a * fh); };
            switch (edge) {
            // A single dragged edge decides its own dimension; the other one follows by moving the
            // bottom or right edge. In the corner cases below, the corner opposite the dragged one
            // stays fixed.
            case WMSZ_LEFT:
            case WMSZ_RIGHT: rect->bottom = rect->top + heightFor() + borderH; break;
            case WMSZ_TOP:
            case WMSZ_BOTTOM: rect->right = rect->left + widthFor() + borderW; break;
            case WMSZ_TOPLEFT:
                if (wider)
                    rect->top = rect->bottom - heightFor() - borderH;
                else
                    rect->left = rect->right - widthFor() - borderW;
                break;
            case WMSZ_TOPRIGHT:
                if (wider)
                    rect->top = rect->bottom - heightFor() - borderH;
                else
                    rect->right = rect->left + widthFor() + borderW;
                break;
            case WMSZ_BOTTOMLEFT:
                if (wider)
                    rect->bottom = rect->top + heightFor() + borderH;
                else
                    rect->left = rect->right - widthFor() - borderW;
                break;
            case WMSZ_BOTTOMRIGHT:
                if (wider)
                    rect->bottom = rect->top + heightFor() + borderH;
                else
                    rect->right = rect->left + widthFor() + borderW;
                break;
            default: break;
            }
        }
    }
    // Called last, because the message's lParam points to this same rectangle and the default
    // procedure should get the final one.
    callDefaultProc();
}

namespace qx::win32 {

void modifyMainWindowStyle(uint32_t remove, uint32_t add)
{
    std::scoped_lock guard(WindowRegistry::windowLock());
    WglMainWindow* main = WglMainWindow::mainWindow();
    if (!main || !main->handle())
        return;
    // Bits are removed before others are added, so a bit in both masks ends up set.
    WindowRegistry::setStyle(main->handle(), (WindowRegistry::getStyle(main->handle()) & ~remove) | add);
}

Point getMainWindowPos()
{
    std::scoped_lock guard(WindowRegistry::windowLock());
    WglMainWindow* main = WglMainWindow::mainWindow();
    WindowRect r;
    if (!main || !WindowRegistry::getWindowRect(main->handle(), r))
        return {};
    return {r.left, r.top};
}

} // namespace qx::win32
