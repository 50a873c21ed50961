#pragma once

#include "engine/app/RAppServiceSlot.h"

// What the frame driver and the worker thread ask of the sound system. The
// sound library installs its implementation; without one both steps do
// nothing (the game runs silent).
class RAppSoundService : public RAppServiceSlot<RAppSoundService> {
public:
    virtual ~RAppSoundService() = default;

    // The frame's sound step, on the main thread before the queue runs:
    // under the sound system's lock, when it is initialised, mark finished
    // the audio behaviours whose channel lost its data or whose step
    // answered 1, delete the finished ones, then service every channel
    // present in the channel slots.
    virtual void serviceFrame() = 0;
    // The worker thread's pass over the channel slots, once per period,
    // under the sound system's lock; it services a channel only on the main
    // thread.
    virtual void serviceWorkerPass() = 0;
};
