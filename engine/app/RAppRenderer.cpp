/*
 * One atomic pointer holds the renderer; get returns null before any install.
 */
#include "engine/app/RAppRenderer.h"

#include <atomic>

namespace {
std::atomic<RAppRenderer*> g_renderer{nullptr};
}

RAppRenderer* RAppRenderer::get()
{
    return g_renderer.load();
}

void RAppRenderer::install(RAppRenderer* renderer)
{
    g_renderer.store(renderer);
}
