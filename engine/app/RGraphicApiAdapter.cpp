/*
 * Keeps two process-wide, unowned adapter pointers, atomic so that reading one needs no lock, next
 * to the lock that guards adapter work, and derives a default picture size from the renderer's
 * screens.
 */
#include "engine/app/RGraphicApiAdapter.h"

#include "engine/app/RAppRenderer.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<RGraphicApiAdapter*> g_adapter{nullptr};
std::atomic<RGraphicApiAdapter*> g_current{nullptr};

} // namespace

int32_t RGraphicApiAdapter::getWidth() const
{
    RAppRenderer* r = RAppRenderer::get();
    if (!r)
        return 0;
    // The union can start left of 0: bounds from -1280 to 1920 give a width of 3200.
    RAppRect b = r->unionBounds();
    return b.x1 - b.x0;
}

int32_t RGraphicApiAdapter::getHeight() const
{
    RAppRenderer* r = RAppRenderer::get();
    if (!r)
        return 0;
    RAppRect b = r->unionBounds();
    return b.y1 - b.y0;
}

RCriticalSection& RGraphicApiAdapter::adapterLock()
{
    static RCriticalSection lock;
    return lock;
}

RGraphicApiAdapter* RGraphicApiAdapter::adapter()
{
    return g_adapter.load();
}

void RGraphicApiAdapter::setAdapter(RGraphicApiAdapter* adapter)
{
    std::scoped_lock guard(adapterLock());
    g_adapter.store(adapter);
}

RGraphicApiAdapter* RGraphicApiAdapter::current()
{
    return g_current.load();
}

void RGraphicApiAdapter::setCurrent(RGraphicApiAdapter* adapter)
{
    g_current.store(adapter);
}
