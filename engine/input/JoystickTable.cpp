/*
 * Wraps the platform's joystick calls in the joystick lock and keeps the table of plugged ids and
 * rest positions current. A scan compares its readings with the table and calibrates the ids whose
 * state changed; calibration sleeps, then derives the rest from a fresh reading.
 */
#include "engine/input/JoystickTable.h"

#include "engine/core/RScopedLock.h"
#include "engine/core/RSystem.h"
#include "engine/input/InputLocks.h"

#include <algorithm>

namespace qx::input {

using namespace qx::platform;

JoystickTable& JoystickTable::instance()
{
    static JoystickTable table;
    return table;
}

void lockedJoystickRefresh()
{
    RScopedLock guard(joystickLock());
    refreshJoysticks();
}

uint32_t lockedJoystickCount()
{
    RScopedLock guard(joystickLock());
    return joystickCount();
}

bool lockedJoystickCaps(int32_t id, JoyCaps& caps)
{
    // An id of -1 stands for no joystick and would turn into a huge unsigned id in the cast.
    if (id < 0)
        return false;
    RScopedLock guard(joystickLock());
    return joystickCaps(static_cast<uint32_t>(id), caps);
}

bool lockedJoystickPosition(int32_t id, JoyPosition& position)
{
    if (id < 0)
        return false;
    RScopedLock guard(joystickLock());
    return joystickPosition(static_cast<uint32_t>(id), position);
}

void initJoystickTable()
{
    // This also drops all claims in taken, so a joystick has to be claimed afterwards.
    JoystickTable::instance() = JoystickTable();
    scanJoysticks();
    JoystickTable::instance().initialized = true;
}

void scanJoysticks()
{
    JoystickTable& table = JoystickTable::instance();
    // The table's arrays have kJoystickSlots entries, whatever count the platform reports.
    const uint32_t count = std::min(lockedJoystickCount(), kJoystickSlots);
    for (uint32_t id = 0; id < count; ++id) {
        JoyPosition position;
        const bool plugged = lockedJoystickPosition(static_cast<int32_t>(id), position);
        // Unchanged ids are skipped because each calibration sleeps: two newly plugged joysticks
        // already cost about 34 ms.
        if (plugged != table.plugged[id]) {
            table.plugged[id] = plugged;
            calibrateJoystick(static_cast<int32_t>(id), nullptr);
        }
    }
}

void calibrateJoystick(int32_t id, const JoyCaps* caps)
{
    if (id < 0 || id >= static_cast<int32_t>(kJoystickSlots))
        return;
    JoyCaps read;
    if (!caps) {
        if (!lockedJoystickCaps(id, read))
            return;
        caps = &read;
    }
    // This function does not hold the joystick lock across the sleep, so other threads can go on
    // making joystick calls.
    RSystem::sleepPumping(17);
    JoyPosition position;
    if (!lockedJoystickPosition(id, position))
        position = JoyPosition();
    JoystickTable::instance().restPosition[id] = restFromReading(*caps, position);
}

} // namespace qx::input
