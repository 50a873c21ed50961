#pragma once

#include "engine/app/RAppServiceSlot.h"

struct RInputSnapshot;

// What the input layers ask of the arcade platform's daemon manager. The
// platform layer installs it when it makes its manager; while none is
// installed no panel switch is read and device input follows the window's
// foreground state.
class RInputDaemonService : public RAppServiceSlot<RInputDaemonService> {
public:
    virtual ~RInputDaemonService() = default;

    // ORs the cabinet's panel switches into the snapshot's button word.
    virtual void readPanelSwitches(RInputSnapshot& snapshot) = 0;
    virtual bool isEmoneyWindowOpen() = 0;
    virtual bool isPewviewWindowOpen() = 0;
};
