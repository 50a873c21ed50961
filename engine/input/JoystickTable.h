#pragma once

#include "engine/input/JoystickMath.h"

#include <cstdint>

namespace qx::input {

// The process-wide table of joystick ids 0 to 15: which read now, which a
// player input has claimed, and where each one's axes rest.
struct JoystickTable {
    bool plugged[qx::platform::kJoystickSlots] = {};
    bool taken[qx::platform::kJoystickSlots] = {};
    RestPositions restPosition[qx::platform::kJoystickSlots] = {};
    bool initialized = false;

    static JoystickTable& instance();
};

// Once per process: clears the table and scans it.
void initJoystickTable();
// Reads every id; an id whose plugged state changed is calibrated.
void scanJoysticks();
// Settles the rest positions of one id (above 15: ignored). Without caps
// they are read first; when that fails nothing changes. Sleeps 17 ms,
// running the caller's queue, so the driver reports a settled position.
void calibrateJoystick(int32_t id, const qx::platform::JoyCaps* caps);

// Platform calls under the joystick lock.
void lockedJoystickRefresh();
uint32_t lockedJoystickCount();
bool lockedJoystickCaps(int32_t id, qx::platform::JoyCaps& caps);
bool lockedJoystickPosition(int32_t id, qx::platform::JoyPosition& position);

} // namespace qx::input
