#pragma once

#include "game/play/TovPlayScreens.h"

// The play mode's screens: the pause menu, the restart-at-camp menu and the
// story-event sub-mode with its script; install() puts it in the slot.
class LPlayScreens final : public TovPlayScreens {
public:
    LSubMode* makeRestartCamp() override;
    LSubMode* makePauseTop() override;
    LSubMode* makeTatEvent() override;
    bool setEventScript(const std::u16string& path, int32_t kind) override;
    static void install();
};
