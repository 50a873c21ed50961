#pragma once

#include "engine/core/RCriticalSection.h"

namespace qx::input {

// Held around every joystick call into the platform.
RCriticalSection& joystickLock();
// Held for the direct keyboard read and the device layer's joystick updates.
RCriticalSection& keyboardLock();

} // namespace qx::input
