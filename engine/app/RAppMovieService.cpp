/*
 * An atomic pointer, null at first, passes the service from install to get.
 */
#include "engine/app/RAppMovieService.h"

#include <atomic>

namespace {
std::atomic<RAppMovieService*> g_service{nullptr};
}

RAppMovieService* RAppMovieService::get()
{
    return g_service.load();
}

void RAppMovieService::install(RAppMovieService* service)
{
    g_service.store(service);
}
