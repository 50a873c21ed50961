#pragma once

#include <cstdint>

// The heroine's fishing line as far as she reads it: its flags and state.
// Idle (state 0, no flags) after a reset.
class CTovLure {
public:
    static constexpr uint8_t kIdle = 0;

    void reset()
    {
        flags = 0;
        state = kIdle;
    }

    uint16_t flags = 0;
    uint8_t state = kIdle;
};
