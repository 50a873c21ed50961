#pragma once

#include <string>

#include "engine/app/RAppServiceSlot.h"

// Where the layout library shows an error: the game installs its own
// display; with none installed the application's message box shows it.
class LErrorDisplay {
public:
    virtual ~LErrorDisplay() = default;
    virtual void showError(const std::u16string& caption, const std::u16string& text) = 0;

    static void show(const std::u16string& caption, const std::u16string& text);
};

using LErrorDisplaySlot = RAppServiceSlot<LErrorDisplay>;
