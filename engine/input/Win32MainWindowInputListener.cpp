/*
 * Records mouse movement and wheel turns between polls; the last position wins, while wheel steps
 * add up.
 */
#include "engine/input/Win32MainWindowInputListener.h"

namespace qx::input {

void Win32MainWindowInputListener::attach(qx::win32::Window*)
{
    clear();
}

void Win32MainWindowInputListener::clear()
{
    moved = false;
    x = 0;
    y = 0;
    leftDown = false;
    rightDown = false;
    wheel = 0.0f;
}

void Win32MainWindowInputListener::onMouseMove(qx::win32::Point p)
{
    moved = true;
    x = p.x;
    y = p.y;
}

void Win32MainWindowInputListener::onMouseWheel(uint32_t, int32_t delta, qx::win32::Point)
{
    // Turns sum up until clear: deltas of 120 and -60 leave 0.5.
    wheel += static_cast<float>(delta) / 120.0f;
}

} // namespace qx::input
