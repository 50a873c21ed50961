#pragma once

#include "engine/core/rs_ptr.h"
#include "engine/input/DeviceImpl.h"

namespace qx::input {

// A new device of the type, reset and detected (a mouse attaches only once
// the adapter and the main view exist).
rs_ptr<PhysicalDevice> createDevice(int32_t type, int32_t joystickId = -1);

// Start-up: registers the keyboard, the mouse and one joystick device per id.
void enumerateDevices();

// Rescans the joystick table, re-detects every registered joystick and
// registers devices for ids that have none.
void rescanJoysticks();

} // namespace qx::input
