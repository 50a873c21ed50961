#pragma once

#include "platform/window/Joysticks.h"

#include <array>
#include <cstdint>

namespace qx::input {

// Rest positions of the axes X, Y, Z, R, U and V.
using RestPositions = std::array<uint32_t, qx::platform::kJoystickAxes>;

// A raw position in [-1, 1] around its rest position. An axis whose rest is
// the end it moves toward has no range there and gives 0.
float normalizeAxis(uint32_t position, uint32_t min, uint32_t rest, uint32_t max);

// The rest of one axis from a settled reading: an axis read near one end
// rests there (pedals, triggers), else in the middle of its range.
uint32_t restFromReading(uint32_t min, uint32_t max, uint32_t position);
// Every axis from one reading.
RestPositions restFromReading(const qx::platform::JoyCaps& caps, const qx::platform::JoyPosition& position);

// Buttons 1 to 16 on bits 1 to 16 and the Z, R, U and V directions; 0 when
// an argument is missing.
uint32_t joystickDirectionBits(const qx::platform::JoyCaps* caps, const qx::platform::JoyPosition* position,
                               const RestPositions* rest);

} // namespace qx::input
