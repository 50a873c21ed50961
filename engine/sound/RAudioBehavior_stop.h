#pragma once

#include "engine/sound/RAudioBehavior.h"

// Stops its channel at once when its delay has passed.
class RAudioBehavior_stop : public RAudioBehavior {
public:
    using RAudioBehavior::RAudioBehavior;
    int step(RSoundChannel& channel, uint32_t elapsedMs) override;
};
