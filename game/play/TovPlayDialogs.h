#pragma once

#include "engine/app/RAppServiceSlot.h"

#include <cstdint>
#include <string>

class LDialogListener;

// The dialogs the play mode opens over its field; the screens' subsystem
// installs it. Without it no dialog opens.
class TovPlayDialogs {
public:
    virtual ~TovPlayDialogs() = default;
    // A message of that dialog type, closed after frames frames (0: by a
    // button).
    virtual void openMessage(int32_t type, const std::u16string& text, int32_t frames) = 0;
    // A yes/no question whose answer goes to the listener; cursor 1 starts
    // on no.
    virtual void openYesNo(LDialogListener* listener, const std::u16string& text, int32_t cursor) = 0;
};
using TovPlayDialogsSlot = RAppServiceSlot<TovPlayDialogs>;
