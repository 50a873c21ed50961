#pragma once

#include "engine/app/InputListener.h"
#include "engine/core/RObject.h"

namespace qx::input {

// Latches the main view's mouse messages for the next poll, which reads and
// clears them. The window thread runs on the main thread here, so the
// latches are written and consumed on one thread and need no lock.
class Win32MainWindowInputListener : public RObject, public qx::win32::InputListener {
public:
    void attach(qx::win32::Window* window) override;
    void detach() override {}
    void onKeyDown(uint32_t, uint32_t) override {}
    void onKeyUp(uint32_t) override {}
    void onMouseMove(qx::win32::Point p) override;
    void onLButtonDown(qx::win32::Point, uint32_t) override { leftDown = true; }
    void onRButtonDown(qx::win32::Point, uint32_t) override { rightDown = true; }
    void onLButtonUp(qx::win32::Point, uint32_t) override { leftDown = false; }
    void onRButtonUp(qx::win32::Point, uint32_t) override { rightDown = false; }
    void onLButtonDoubleClick(qx::win32::Point, uint32_t) override {}
    void onRButtonDoubleClick(qx::win32::Point, uint32_t) override {}
    void onMouseWheel(uint32_t keys, int32_t delta, qx::win32::Point p) override;

    void clear();

    bool moved = false;
    int32_t x = 0;
    int32_t y = 0;
    bool leftDown = false;
    bool rightDown = false;
    // In notches of 120.
    float wheel = 0.0f;
};

} // namespace qx::input
