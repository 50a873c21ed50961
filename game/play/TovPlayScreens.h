#pragma once

#include "engine/app/RAppServiceSlot.h"

#include <cstdint>
#include <string>

class LSubMode;

// The screens the play mode opens over its field and the event scripts it
// starts; the screens' subsystem installs it. Without it nothing is opened.
class TovPlayScreens {
public:
    virtual ~TovPlayScreens() = default;
    // Each answers a new sub-mode for the application to push, or null.
    virtual LSubMode* makeRestartCamp() = 0;
    virtual LSubMode* makePauseTop() = 0;
    virtual LSubMode* makeTatEvent() = 0;
    // Stores the script for the next event; false when it does not exist.
    virtual bool setEventScript(const std::u16string& path, int32_t kind) = 0;
};
using TovPlayScreensSlot = RAppServiceSlot<TovPlayScreens>;
