#pragma once

#include "layout/LErrorDisplay.h"

// The layout library's errors go to the game application's error display
// while this hook lives.
class GameErrorHook final : public LErrorDisplay {
public:
    GameErrorHook() { LErrorDisplaySlot::install(this); }
    ~GameErrorHook() override;
    GameErrorHook(const GameErrorHook&) = delete;
    GameErrorHook& operator=(const GameErrorHook&) = delete;

    void showError(const std::u16string& caption, const std::u16string& text) override;
};
