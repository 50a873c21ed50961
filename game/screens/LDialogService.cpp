/*
 * Forwards the application's dialog requests to the static openers of `LSubMode_dialog`, through
 * one function-local static object whose address stays valid after `install` returns.
 */
#include "game/screens/LDialogService.h"

#include "game/screens/LSubMode_dialog.h"

void LDialogService::openMessage(int32_t type, const std::u16string& text, int32_t frames)
{
    LSubMode_dialog::openMessage(type, text, frames);
}

void LDialogService::openYesNo(LDialogListener* listener, const std::u16string& text, int32_t cursor)
{
    LSubMode_dialog::openYesNo(listener, text, cursor);
}

void LDialogService::install()
{
    static LDialogService service;
    GameDialogSlot::install(&service);
}
