#pragma once

#include <cstdint>

// The logical input bits the developer modes read.
namespace debuginput {
constexpr uint32_t kA = 0x1;
constexpr uint32_t kB = 0x80000000u;
constexpr uint32_t kStart = 0x800;
constexpr uint32_t kUp = 0x2000;
constexpr uint32_t kDown = 0x4000;
constexpr uint32_t kLeft = 0x8000;
constexpr uint32_t kRight = 0x10000;
constexpr uint32_t kInfo = 0x8;
constexpr uint32_t kColour = 0x10;
constexpr uint32_t kPrevious = 0x20;
constexpr uint32_t kNext = 0x40;
constexpr uint32_t kNearer = 0x80;
constexpr uint32_t kFurther = 0x100;
constexpr uint32_t kPitchDown = 0x200000;
constexpr uint32_t kPitchUp = 0x400000;
constexpr uint32_t kYawDown = 0x800000;
constexpr uint32_t kYawUp = 0x1000000;
// 3 degrees, the turn of one held step.
constexpr float kTurnStep = 0.05235988f;
// 80 degrees, the steepest view of a turned model.
constexpr float kTiltLimit = 1.3962634f;
}
