#pragma once

#include "layout/LMode.h"

// A mode pushed over the current game mode or another sub-mode: dialogs,
// options, pause menus, lists. The screen that opens one constructs it.
class LSubMode : public LMode {
public:
    // One shared, zero-filled record that every sub-mode kind answers.
    virtual const void* sharedRecord() const;
};
