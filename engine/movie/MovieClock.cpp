#include "engine/movie/MovieClock.h"

#include "engine/core/RSystem.h"

namespace movieWin32_libvpx {

namespace {

// Main thread only, like the whole player.
MillisecondClock g_clock = nullptr;

}

uint32_t movieMilliseconds()
{
    return g_clock ? g_clock() : RSystem::getMilliseconds();
}

void setMillisecondClock(MillisecondClock clock)
{
    g_clock = clock;
}

}
