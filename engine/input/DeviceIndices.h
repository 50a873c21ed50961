#pragma once

#include <cstdint>

// The physical index spaces shared by every device.
namespace qx::input {

constexpr int32_t kButtonSlots = 207;
constexpr int32_t kAxisSlots = 59;

constexpr int32_t kMouseLeft = 146;
constexpr int32_t kMouseRight = 147;
constexpr int32_t kWheelUp = 151;
constexpr int32_t kWheelDown = 152;
// Up, down, left, right.
constexpr int32_t kHatFirst = 157;
// Pairs (negative, positive) for Y, X, R, U, Z, V.
constexpr int32_t kAxisDirectionFirst = 161;
constexpr int32_t kAxisDirectionLast = 172;
// Joystick buttons 1 to 32.
constexpr int32_t kJoyButtonFirst = 173;

constexpr int32_t kMouseAxisX = 1;
constexpr int32_t kMouseAxisY = 2;
constexpr int32_t kMouseAxisWheel = 3;
// X, Y, Z, R, U, V.
constexpr int32_t kJoyAxisFirst = 27;

} // namespace qx::input
