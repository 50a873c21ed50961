#pragma once

#include <cstdint>

namespace movieWin32_libvpx {

// The millisecond clock the movie follows: the system's monotonic clock,
// unless a test puts its own in (null restores the system's).
using MillisecondClock = uint32_t (*)();

uint32_t movieMilliseconds();
void setMillisecondClock(MillisecondClock clock);

}
