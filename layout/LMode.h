#pragma once

#include <cstdint>
#include <string>

// A screen of the game as the application drives it: entered once, stepped
// every fixed step until update reports 1, suspended and resumed around the
// sub-modes stacked over it. Modes have one owner, the application.
class LMode {
public:
    virtual void enter() {}
    virtual void exit() {}
    virtual void onChildPushed(LMode* /*child*/) {}
    virtual void suspend() {}
    virtual void onChildPopped(LMode* /*child*/) {}
    virtual void resume() {}
    // 1 means finished; a mode without its own steps finishes once a change
    // has been requested.
    virtual int32_t update() { return exitRequested; }
    virtual void onFrame() {}
    virtual void onDraw() {}
    virtual std::u16string getDescription() const { return u"-"; }
    virtual std::u16string getName() const { return u"-"; }
    virtual ~LMode() = default;

    uint8_t exitRequested = 0;
};
