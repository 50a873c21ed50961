#pragma once

#include <cstdint>

// The engine's button word: what every screen tests through RInputUtil.
namespace RInputButton {
constexpr uint32_t kAccept = 0x1;
constexpr uint32_t kCancel = 0x80000000u;
constexpr uint32_t kA = 0x2;
constexpr uint32_t kB = 0x4;
constexpr uint32_t kX = 0x8;
constexpr uint32_t kY = 0x10;
constexpr uint32_t kL = 0x20;
constexpr uint32_t kR = 0x40;
constexpr uint32_t kL2 = 0x80;
constexpr uint32_t kR2 = 0x100;
constexpr uint32_t kL3 = 0x200;
constexpr uint32_t kR3 = 0x400;
constexpr uint32_t kStart = 0x800;
constexpr uint32_t kSelect = 0x1000;
constexpr uint32_t kUp = 0x2000;
constexpr uint32_t kDown = 0x4000;
constexpr uint32_t kLeft = 0x8000;
constexpr uint32_t kRight = 0x10000;
constexpr uint32_t kHatUp = 0x20000;
constexpr uint32_t kHatDown = 0x40000;
constexpr uint32_t kHatLeft = 0x80000;
constexpr uint32_t kHatRight = 0x100000;
constexpr uint32_t kLeftStickUp = 0x200000;
constexpr uint32_t kLeftStickDown = 0x400000;
constexpr uint32_t kLeftStickLeft = 0x800000;
constexpr uint32_t kLeftStickRight = 0x1000000;
constexpr uint32_t kRightStickUp = 0x2000000;
constexpr uint32_t kRightStickDown = 0x4000000;
constexpr uint32_t kRightStickLeft = 0x8000000;
constexpr uint32_t kRightStickRight = 0x10000000;
}

// One player's input of one step.
struct RInputSnapshot {
    uint32_t buttons = 0;
    // 1 while a mouse button is held over the screen.
    uint32_t pointerCount = 0;
    // Stored in the order of axes 1, 3, 5, 2, 4, 6 (the joystick record's X,
    // Y, Z, R, U, V places); read them through axis().
    float axes[6] = {};
    int32_t downX = 0;
    int32_t downY = 0;
    // 0 left, 1 right, 2 middle, 3 X1, 4 X2.
    int32_t pointerButton = 0;
    // In the screen's virtual coordinates.
    int32_t x = 0;
    int32_t y = 0;

    // Axis n of 1 to 6 (1 and 2: left stick X and Y).
    float& axis(int32_t n) { return axes[slotOf(n)]; }
    float axis(int32_t n) const { return axes[slotOf(n)]; }

private:
    static constexpr int32_t slotOf(int32_t n) { return n % 2 == 1 ? (n - 1) / 2 : 3 + (n - 2) / 2; }
};
