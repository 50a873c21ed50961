#include "game/screens/LDialogService.h"

#include "game/screens/LSubMode_dialog.h"

void LDialogService::openMessage(int32_t type, const std::u16string& text)
{
    LSubMode_dialog::openMessage(type, text, 0);
}

void LDialogService::install()
{
    static LDialogService service;
    GameDialogSlot::install(&service);
}
