#pragma once

#include "engine/sound/RAudioBehavior.h"

// A linear volume fade of its channel. While it exists the channel plays at
// its live volume; its volume already holds the target.
class RAudioBehavior_fade : public RAudioBehavior {
public:
    RAudioBehavior_fade(RSoundChannel* channel, float from, float to, uint32_t durationMs);
    ~RAudioBehavior_fade() override;
    int step(RSoundChannel& channel, uint32_t elapsedMs) override;

private:
    float m_from;
    float m_to;
    uint32_t m_duration;
};
