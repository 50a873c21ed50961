/*
 * Turns raw joystick readings into signed axis values, rest positions and a mask of buttons and
 * directions, without any shared state. The rest that restFromReading finds is the zero point
 * normalizeAxis scales around, and joystickDirectionBits applies that scaling to four of the axes.
 */
#include "engine/input/JoystickMath.h"

#include <algorithm>

namespace qx::input {

using namespace qx::platform;

float normalizeAxis(uint32_t position, uint32_t min, uint32_t rest, uint32_t max)
{
    const float p = static_cast<float>(position);
    const float r = static_cast<float>(rest);
    if (position < rest) {
        // Equal ends would divide by zero below.
        if (min == rest)
            return 0.0f;
        // The two differences have opposite signs, so the result is negative: min 0, rest 32767
        // and position 16384 give 16383 / -32767, about -0.5. The clamp holds readings outside the
        // reported range.
        return std::clamp((r - p) / (static_cast<float>(min) - r), -1.0f, 0.0f);
    }
    if (max == rest)
        return 0.0f;
    return std::clamp((p - r) / (static_cast<float>(max) - r), 0.0f, 1.0f);
}

uint32_t restFromReading(uint32_t min, uint32_t max, uint32_t position)
{
    // For a range of 0 to 65535 a third is 21845, so readings up to 21845 rest at the minimum and
    // those from 43690 at the maximum.
    const uint32_t third = (max - min) / 3;
    if (position <= min + third)
        return min;
    if (position < max - third)
        return (max - min) >> 1;
    return max;
}

RestPositions restFromReading(const JoyCaps& caps, const JoyPosition& position)
{
    RestPositions rest{};
    for (uint32_t a = 0; a < kJoystickAxes; ++a)
        rest[a] = restFromReading(caps.axisMin[a], caps.axisMax[a], position.axis[a]);
    return rest;
}

uint32_t joystickDirectionBits(const JoyCaps* caps, const JoyPosition* position, const RestPositions* rest)
{
    if (!caps || !position || !rest)
        return 0;
    // Button 1 becomes 0x2 and button 16 becomes 0x10000; bit 0 stays clear.
    uint32_t bits = (position->buttons & 0xFFFF) << 1;
    struct AxisBits {
        uint32_t axis;
        uint32_t flag;
        uint32_t above;
        uint32_t below;
    };
    static constexpr AxisBits kAxes[] = {
        {2, kJoyCapsHasZ, 0x200000, 0x400000},
        {3, kJoyCapsHasR, 0x800000, 0x1000000},
        {4, kJoyCapsHasU, 0x2000000, 0x4000000},
        {5, kJoyCapsHasV, 0x8000000, 0x10000000},
    };
    for (const AxisBits& a : kAxes) {
        if (!(caps->flags & a.flag))
            continue;
        const float v =
            normalizeAxis(position->axis[a.axis], caps->axisMin[a.axis], (*rest)[a.axis], caps->axisMax[a.axis]);
        // A value of exactly 0.25 either way still counts as centred.
        if (v > 0.25f)
            bits |= a.above;
        else if (v < -0.25f)
            bits |= a.below;
    }
    return bits;
}

} // namespace qx::input
