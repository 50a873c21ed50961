#pragma once

#include <cstdint>

namespace qx::sys {

// Microseconds of CLOCK_MONOTONIC: never jumps with the wall clock.
uint64_t monotonicMicroseconds();

// True where the system can sleep to an absolute time of the monotonic
// clock; without it callers sleep whole milliseconds.
bool hasAbsoluteSleep();

// Sleeps until monotonicMicroseconds reads deadlineUs; returns at once when
// that time has passed. A deadline is unaffected by how late the call comes,
// so a loop that sleeps to its due times keeps their spacing exactly.
// Does nothing where hasAbsoluteSleep is false.
void sleepUntilMonotonicMicroseconds(uint64_t deadlineUs);

}
