#pragma once

#include <cstdint>

// The step state a mode embeds; the mode gives the values their meaning.
class StepController {
public:
    virtual ~StepController() = default;

    uint8_t step = 2;
    uint32_t words[3] = {0, 0, 0};
};
