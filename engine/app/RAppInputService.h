#pragma once

#include "engine/app/RAppServiceSlot.h"

// What the application base asks of the input manager, which lives above
// it. The input library installs its implementation.
class RAppInputService : public RAppServiceSlot<RAppInputService> {
public:
    virtual ~RAppInputService() = default;

    // Start-up, once the adapter is initialised: the first physical device
    // detects its hardware (the mouse attaches to the main view).
    virtual void detectFirstDevice() = 0;
    // One fixed step: poll the listeners, then, under the input manager's
    // lock, every present player input samples its newest snapshot; on the
    // last step of the frame the oldest queued snapshots are dropped.
    virtual void sampleStep(bool lastStep) = 0;
    // Drops the oldest queued snapshot of every player.
    virtual void popSnapshots() = 0;
};
