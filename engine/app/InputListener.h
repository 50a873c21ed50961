#pragma once

#include "engine/app/WindowRegistry.h"

#include <cstdint>

namespace qx::win32 {

class Window;

// Receives a window's key and mouse messages after the window's own
// handler. The window does not own its listeners.
class InputListener {
public:
    virtual ~InputListener() = default;
    virtual void attach(Window* window) = 0;
    virtual void detach() = 0;
    virtual void onKeyDown(uint32_t virtualKey, uint32_t keyFlags) = 0;
    virtual void onKeyUp(uint32_t virtualKey) = 0;
    virtual void onMouseMove(Point p) = 0;
    virtual void onLButtonDown(Point p, uint32_t keys) = 0;
    virtual void onRButtonDown(Point p, uint32_t keys) = 0;
    virtual void onLButtonUp(Point p, uint32_t keys) = 0;
    virtual void onRButtonUp(Point p, uint32_t keys) = 0;
    virtual void onLButtonDoubleClick(Point p, uint32_t keys) = 0;
    virtual void onRButtonDoubleClick(Point p, uint32_t keys) = 0;
    virtual void onMouseWheel(uint32_t keys, int32_t delta, Point p) = 0;
};

} // namespace qx::win32
