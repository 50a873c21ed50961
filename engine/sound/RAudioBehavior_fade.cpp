/*
 * Moves a channel's live volume in a straight line from one value to another, registering with the
 * channel on construction and signing off on destruction.
 */
#include "engine/sound/RAudioBehavior_fade.h"

#include "engine/sound/RSoundChannel.h"

#include <algorithm>

RAudioBehavior_fade::RAudioBehavior_fade(RSoundChannel* channel, float from, float to, uint32_t durationMs)
    : RAudioBehavior(channel), m_from(from), m_to(to), m_duration(durationMs)
{
    channel->beginFade(this, from, to);
}

RAudioBehavior_fade::~RAudioBehavior_fade()
{
    if (RSoundChannel* c = channel())
        c->endFade(this);
}

int RAudioBehavior_fade::step(RSoundChannel& channel, uint32_t elapsedMs)
{
    // From 0 to 1 over 200 ms, 50 ms gives 0.25. A duration of 0 skips the division and goes
    // straight to the target.
    if (m_duration != 0 && elapsedMs <= m_duration) {
        const float t = std::clamp(static_cast<float>(elapsedMs) / static_cast<float>(m_duration), 0.0f, 1.0f);
        channel.setLiveVolume(m_from + (m_to - m_from) * t);
        return 0;
    }
    channel.setLiveVolume(m_to);
    return 1;
}
