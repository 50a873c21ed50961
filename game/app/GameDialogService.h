#pragma once

#include "engine/app/RAppServiceSlot.h"

#include <cstdint>
#include <string>

class LDialogListener;

// The in-game dialogs as the application and play open them; the screens'
// subsystem installs it. Without it no dialog opens.
class GameDialogService {
public:
    virtual ~GameDialogService() = default;
    // A message dialog of that type over the current mode, closed after
    // frames frames (0: by a button).
    virtual void openMessage(int32_t type, const std::u16string& text, int32_t frames) = 0;
    // A yes/no question whose answer goes to the listener; cursor 1 starts
    // on no.
    virtual void openYesNo(LDialogListener* listener, const std::u16string& text, int32_t cursor) = 0;
};
using GameDialogSlot = RAppServiceSlot<GameDialogService>;
