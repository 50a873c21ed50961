/*
 * Passes size changes of the view to the current graphics adapter through a main-thread task, and
 * keeps the unowned main-view pointer.
 */
#include "engine/app/WglMainView.h"

#include "engine/app/RGraphicApiAdapter.h"
#include "engine/core/RSystem.h"
#include "engine/core/Task_async.h"

#include <atomic>
#include <mutex>

using namespace qx::win32;

namespace {

std::atomic<WglMainView*> g_mainView{nullptr};

} // namespace

WglMainView::WglMainView() : m_creatorThreadId(RSystem::currentThreadId())
{
    m_disableNoScroll = false;
    m_lineStep = 1;
    m_wheelStepsPerNotch = 2;
    m_wheelRemainder = 0;
}

WglMainView* WglMainView::mainView()
{
    return g_mainView.load();
}

void WglMainView::setMainView(WglMainView* view)
{
    g_mainView.store(view);
}

void WglMainView::onSize(uint32_t, Point size)
{
    const int32_t w = size.x;
    const int32_t h = size.y;
    // The lambda copies the two numbers and not this, so the task does not depend on the view
    // still existing.
    qx::_impl::Task_async::post([w, h] { WglMainView::resizeTask(w, h); }, RSystem::mainThreadId());
}

void WglMainView::resizeTask(int32_t width, int32_t height)
{
    // This lock is the outermost one, whereas onSize() is dispatched under the window lock; hence
    // the separate task.
    std::scoped_lock guard(RGraphicApiAdapter::adapterLock());
    if (RGraphicApiAdapter* adapter = RGraphicApiAdapter::current())
        adapter->onWindowResized(width, height);
}
