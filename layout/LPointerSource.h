#pragma once

#include <cstdint>

// The first player's pointer and the first device's wheel, as the layer
// dispatch reads them once per fixed step.
struct LPointerState {
    bool present = false;
    bool pressed = false;
    bool released = false;
    int32_t x = 0;
    int32_t y = 0;
    uint32_t buttons = 0;
    float wheel = 0.0f;
};

// Where the dispatch reads the pointer: the input manager unless another
// source is installed.
class LPointerSource {
public:
    virtual ~LPointerSource() = default;
    virtual LPointerState read() = 0;

    static LPointerSource& current();
    // Null puts the input manager back.
    static void install(LPointerSource* source);
};
