#pragma once

#include <array>
#include <cstdint>

namespace qx::platform {

// The keyboard and mouse buttons as a 256-byte table indexed by virtual-key
// code: 0x80 while held, 0x01 on the three lock keys while their toggle is
// on. The generic Shift, Control and Alt codes follow their left and right
// keys; the mouse-button codes follow the pointer's buttons.
using KeyStateTable = std::array<uint8_t, 256>;

void readKeyboardState(KeyStateTable& state);

} // namespace qx::platform
