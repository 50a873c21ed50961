#pragma once

#include <cstdint>
#include <string>

namespace qx::platform {

// Joysticks as the input layer expects them of the old multimedia API: a
// table of 16 ids, each a stable slot that an attached device keeps until it
// is unplugged; axes from 0 to 65535 with the rest near the middle, the hat
// in hundredths of a degree clockwise from up.
constexpr uint32_t kJoystickSlots = 16;
constexpr uint32_t kJoystickAxes = 6;
constexpr uint32_t kPovCentred = 0xFFFF;

// Capability flags.
constexpr uint32_t kJoyCapsHasZ = 0x01;
constexpr uint32_t kJoyCapsHasR = 0x02;
constexpr uint32_t kJoyCapsHasU = 0x04;
constexpr uint32_t kJoyCapsHasV = 0x08;
constexpr uint32_t kJoyCapsHasPov = 0x10;
constexpr uint32_t kJoyCapsPov4Dir = 0x20;

struct JoyCaps {
    uint16_t manufacturerId = 0;
    uint16_t productId = 0;
    std::u16string productName;
    // X, Y, Z, R, U, V.
    uint32_t axisMin[kJoystickAxes] = {};
    uint32_t axisMax[kJoystickAxes] = {};
    uint32_t buttonCount = 0;
    uint32_t axisCount = 0;
    uint32_t flags = 0;
};

struct JoyPosition {
    uint32_t axis[kJoystickAxes] = {};
    uint32_t buttons = 0;
    uint32_t pov = kPovCentred;
};

// Takes in the devices' new states, frees the slots of unplugged devices
// and gives new devices free slots. The reads below report the state of the
// last refresh.
void refreshJoysticks();
// The number of ids (always the slot count once joysticks are available,
// else 0), after a refresh.
uint32_t joystickCount();
// False for an id without an attached device.
bool joystickCaps(uint32_t id, JoyCaps& caps);
bool joystickPosition(uint32_t id, JoyPosition& position);

} // namespace qx::platform
