#pragma once

#include "game/app/GameDialogService.h"

// The application's in-game message dialog, opened as an untimed
// `LSubMode_dialog`; install() puts it in the application's slot.
class LDialogService final : public GameDialogService {
public:
    void openMessage(int32_t type, const std::u16string& text, int32_t frames) override;
    void openYesNo(LDialogListener* listener, const std::u16string& text, int32_t cursor) override;
    static void install();
};
