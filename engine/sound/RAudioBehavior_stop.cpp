/*
 * Ends the channel's play through stopNow, done after one step.
 */
#include "engine/sound/RAudioBehavior_stop.h"

#include "engine/sound/RSoundChannel.h"

int RAudioBehavior_stop::step(RSoundChannel& channel, uint32_t)
{
    channel.stopNow();
    return 1;
}
