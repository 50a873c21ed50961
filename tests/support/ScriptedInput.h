#pragma once

#include "engine/input/RInput.h"
#include "engine/input/RInputSnapshot.h"

#include <cstdint>

namespace qx::test {

// A player input whose held word (and pointer count) the test scripts.
// For programs that link engine/input.
class ScriptedInput : public RInput {
public:
    void poll(RInputSnapshot& s, const RInputSnapshot&) override
    {
        s.buttons = buttons;
        s.pointerCount = pointer;
        finishPoll(s);
    }
    uint32_t buttons = 0;
    uint32_t pointer = 0;
};

}
