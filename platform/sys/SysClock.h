#pragma once

#include <cstdint>

namespace qx::sys {

// Microseconds of CLOCK_MONOTONIC: never jumps with the wall clock.
uint64_t monotonicMicroseconds();

}
