#pragma once

#include "engine/core/RVector3.h"

#include <cstdint>

namespace debuginput {
// The held turning keys, 3 degrees each a step: 0x200000 and 0x400000 tilt
// around x, 0x1000000 and 0x800000 turn around y.
void turnHeld(int32_t player, RVector3& rotation);
}
