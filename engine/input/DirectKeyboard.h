#pragma once

#include <cstdint>

namespace qx::input {

// The fixed keyboard layout of direct mode, rebuilt on every read. The edge
// bytes tell the game's per-frame work to switch the display: Shift+Enter
// (or D+Enter) and Alt+Enter, each on the read where it begins.
struct DirectKeyboardRecord {
    uint32_t buttons = 0;
    float axisX = 0.0f;
    float axisY = 0.0f;
    bool shiftEnterPressed = false;
    bool altEnterPressed = false;
    bool shiftEnterLatch = false;
    bool altEnterLatch = false;
    bool shiftEnterHeld = false;
    bool altEnterHeld = false;
};

DirectKeyboardRecord& directKeyboardRecord();

// The start of a step in direct mode: clears everything but the held bytes.
void clearDirectKeyboardStep();

const DirectKeyboardRecord& readDirectKeyboard();

} // namespace qx::input
