/*
 * Lets play code open its screens and set event scripts through the slot's interface, without
 * including the screen classes.
 */
#include "game/screens/LPlayScreens.h"

#include "game/screens/LSubMode_pause_top.h"
#include "game/screens/LSubMode_restart_camp.h"
#include "game/screens/LSubMode_tat_event.h"
#include "script/TatManager.h"

LSubMode* LPlayScreens::makeRestartCamp()
{
    return new LSubMode_restart_camp();
}

LSubMode* LPlayScreens::makePauseTop()
{
    return new LSubMode_pause_top();
}

LSubMode* LPlayScreens::makeTatEvent()
{
    return new LSubMode_tat_event();
}

bool LPlayScreens::setEventScript(const std::u16string& path, int32_t kind)
{
    return TatManager::setEventScript(path, kind);
}

void LPlayScreens::install()
{
    // Static storage keeps the object alive after install() returns, as the slot is given its
    // address.
    static LPlayScreens screens;
    TovPlayScreensSlot::install(&screens);
}
