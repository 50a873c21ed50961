#pragma once

#include "engine/app/RAppServiceSlot.h"
#include "platform/window/KeyboardState.h"

// Where the input layers read the keyboard and mouse-button state: the
// platform's keyboard unless something (a test) installs another source.
class RKeyStateSource : public RAppServiceSlot<RKeyStateSource> {
public:
    virtual ~RKeyStateSource() = default;
    virtual void read(qx::platform::KeyStateTable& state) = 0;

    // The installed source's state, else the platform's.
    static void readState(qx::platform::KeyStateTable& state);
};
