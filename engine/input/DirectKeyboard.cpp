/*
 * Turns one reading of the key state into the button bits and left-stick axes of a fixed layout,
 * kept in a single global record. readDirectKeyboard rebuilds buttons and axes from scratch, while
 * the edge, latch and held flags carry over between calls. Edges raised by several reads in one
 * step therefore add up until clearDirectKeyboardStep runs.
 */
#include "engine/input/DirectKeyboard.h"

#include "engine/core/RScopedLock.h"
#include "engine/input/InputLocks.h"
#include "engine/input/RInputSnapshot.h"
#include "engine/input/RKeyStateSource.h"

namespace qx::input {

namespace {

DirectKeyboardRecord g_record;

struct KeyBits {
    uint32_t key;
    uint32_t bits;
};

// Entries may share bits, so Z and Escape both cancel, and several held keys simply add up.
constexpr KeyBits kButtons[] = {
    {0x1B, RInputButton::kCancel | RInputButton::kB},
    {'X', RInputButton::kAccept | RInputButton::kA},
    {'Z', RInputButton::kCancel | RInputButton::kB},
    {'S', RInputButton::kX},
    {'A', RInputButton::kY},
    {'D', RInputButton::kL},
    {'C', RInputButton::kR},
    {'F', RInputButton::kL2},
    {'V', RInputButton::kR2},
    {'G', RInputButton::kL3},
    {'B', RInputButton::kR3},
    {'1', RInputButton::kStart},
    {0x20, RInputButton::kStart},
    {'2', RInputButton::kSelect},
};

constexpr KeyBits kRightStickKeys[] = {
    {'J', RInputButton::kRightStickLeft},
    {'L', RInputButton::kRightStickRight},
    {'I', RInputButton::kRightStickUp},
    {'K', RInputButton::kRightStickDown},
};

// Left, Right, Up, Down.
constexpr uint32_t kArrows[] = {0x25, 0x27, 0x26, 0x28};
// Numpad 4, 6, 8 and 2, in the order of kArrows. Windows reports these codes only with Num Lock
// on.
constexpr uint32_t kNumpad[] = {0x64, 0x66, 0x68, 0x62};
constexpr uint32_t kLeftStick[] = {RInputButton::kLeftStickLeft, RInputButton::kLeftStickRight,
                                   RInputButton::kLeftStickUp, RInputButton::kLeftStickDown};
constexpr uint32_t kRightStick[] = {RInputButton::kRightStickLeft, RInputButton::kRightStickRight,
                                    RInputButton::kRightStickUp, RInputButton::kRightStickDown};
constexpr uint32_t kHat[] = {RInputButton::kHatLeft, RInputButton::kHatRight, RInputButton::kHatUp,
                             RInputButton::kHatDown};

// direction runs from 0 to 3. Bits accumulate but the axis is overwritten: with Left and Right
// both held, both bits are set and axisX ends at 1.0, as Right comes later.
void setLeftStick(DirectKeyboardRecord& r, int32_t direction)
{
    r.buttons |= kLeftStick[direction];
    if (direction < 2)
        r.axisX = direction == 0 ? -1.0f : 1.0f;
    else
        r.axisY = direction == 2 ? -1.0f : 1.0f;
}

// Sets the edge on the read where a combination begins.
void trackCombination(bool active, bool& held, bool& latch, bool& pressed)
{
    if (active) {
        latch = true;
        if (!held)
            pressed = true;
    }
    // Stored last, because the edge test above needs the value of the previous read.
    held = active;
}

}

DirectKeyboardRecord& directKeyboardRecord()
{
    return g_record;
}

void clearDirectKeyboardStep()
{
    g_record.buttons = 0;
    g_record.axisX = 0.0f;
    g_record.axisY = 0.0f;
    // The held flags are left alone: clearing them would make a combination kept down across steps
    // raise a new edge in each step.
    g_record.shiftEnterPressed = false;
    g_record.altEnterPressed = false;
    g_record.shiftEnterLatch = false;
    g_record.altEnterLatch = false;
}

const DirectKeyboardRecord& readDirectKeyboard()
{
    RScopedLock guard(keyboardLock());
    qx::platform::KeyStateTable state;
    RKeyStateSource::readState(state);
    auto down = [&state](uint32_t key) { return (state[key] & 0x80) != 0; };

    DirectKeyboardRecord& r = g_record;
    r.buttons = 0;
    r.axisX = 0.0f;
    r.axisY = 0.0f;

    const bool enter = down(0x0D);
    const bool shift = down(0x10);
    const bool control = down(0x11);
    const bool alt = down(0x12);
    const bool dEnter = enter && down('D') && !shift && !alt && !control;
    const bool shiftEnter = (enter && shift && !alt && !control) || dEnter;
    const bool altEnter = enter && alt && !shift && !control;
    // An Enter that is neither switch combination accepts: Enter alone, Ctrl+Enter or
    // Shift+Alt+Enter, but not Shift+Enter, D+Enter or Alt+Enter.
    const bool accept = enter && (!shift || alt || control) && !dEnter && !altEnter;
    trackCombination(shiftEnter, r.shiftEnterHeld, r.shiftEnterLatch, r.shiftEnterPressed);
    trackCombination(altEnter, r.altEnterHeld, r.altEnterLatch, r.altEnterPressed);

    // The side of the Shift key picks the target: Left Shift+Up gives left stick up with axisY
    // -1.0, Right Shift+Up gives right stick up, both shifts move both sticks, and no shift gives
    // the hat.
    const bool leftShift = down(0xA0);
    const bool rightShift = down(0xA1);
    for (int32_t d = 0; d < 4; ++d) {
        if (!down(kArrows[d]))
            continue;
        if (leftShift)
            setLeftStick(r, d);
        if (rightShift)
            r.buttons |= kRightStick[d];
        if (!leftShift && !rightShift)
            r.buttons |= kHat[d];
    }

    if (accept)
        r.buttons |= RInputButton::kAccept | RInputButton::kA;
    for (const KeyBits& k : kButtons) {
        if (down(k.key))
            r.buttons |= k.bits;
    }
    // Runs after the arrows, so on a conflict the numpad's value is the one left in the axis.
    for (int32_t d = 0; d < 4; ++d) {
        if (down(kNumpad[d]))
            setLeftStick(r, d);
    }
    for (const KeyBits& k : kRightStickKeys) {
        if (down(k.key))
            r.buttons |= k.bits;
    }
    return r;
}

} // namespace qx::input
