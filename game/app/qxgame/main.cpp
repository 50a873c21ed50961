#include "arcade/ArcadeOverlays.h"
#include "engine/app/RAppMessageSink.h"
#include "game/app/GameMain.h"
#include "game/app/TextTable.h"
#include "game/screens/LDialogService.h"

int main()
{
    RAppMessageSink::install();
    TextTable::installLanguageService();
    LDialogService::install();
    ArcadeOverlays::install();
    GameMain::exitProcess(GameMain::run());
}
