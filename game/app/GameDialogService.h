#pragma once

#include "engine/app/RAppServiceSlot.h"

#include <cstdint>
#include <string>

// The in-game dialog as the application opens it; the screens' subsystem
// installs it.
class GameDialogService {
public:
    virtual ~GameDialogService() = default;
    // A message dialog of that type over the current mode.
    virtual void openMessage(int32_t type, const std::u16string& text) = 0;
};
using GameDialogSlot = RAppServiceSlot<GameDialogService>;
