/*
 * Holds the two process-wide input locks, constant-initialised so that they exist before dynamic
 * initialisers run.
 */
#include "engine/input/InputLocks.h"

namespace qx::input {

namespace {
constinit RCriticalSection g_joystickLock;
constinit RCriticalSection g_keyboardLock;
}

RCriticalSection& joystickLock()
{
    return g_joystickLock;
}

RCriticalSection& keyboardLock()
{
    return g_keyboardLock;
}

} // namespace qx::input
