#pragma once

#include <cstdint>

namespace qx::platform {

// The pointer in desktop coordinates; false while no display is open.
bool cursorPosition(int32_t& x, int32_t& y);

} // namespace qx::platform
