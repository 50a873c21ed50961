#pragma once

#include "engine/core/RVector4.h"

#include <array>
#include <cstdint>

// The nine background colours the developer modes cycle through.
extern const std::array<RVector4, 9> TestClearColorTable;

namespace debugclear {
// The next colour index, set as the background of every screen.
int32_t next(int32_t index);
// The application's own background, opaque black.
void restoreDefault();
}
