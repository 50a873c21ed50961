/*
 * Keeps one atomic pointer, null until install stores a service for get to load.
 */
#include "engine/app/RAppInputService.h"

#include <atomic>

namespace {
std::atomic<RAppInputService*> g_service{nullptr};
}

RAppInputService* RAppInputService::get()
{
    return g_service.load();
}

void RAppInputService::install(RAppInputService* service)
{
    g_service.store(service);
}
