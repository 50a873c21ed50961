/*
 * Install swaps a single atomic pointer that get loads; it does not delete the previous service.
 */
#include "engine/app/RAppSoundService.h"

#include <atomic>

namespace {
std::atomic<RAppSoundService*> g_service{nullptr};
}

RAppSoundService* RAppSoundService::get()
{
    return g_service.load();
}

void RAppSoundService::install(RAppSoundService* service)
{
    g_service.store(service);
}
