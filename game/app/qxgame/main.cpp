#include "engine/app/RAppMessageSink.h"
#include "game/app/GameMain.h"
#include "game/app/TextTable.h"
#include "script/TatManagerService.h"

int main()
{
    RAppMessageSink::install();
    TextTable::installLanguageService();
    TatManagerService::install();
    GameMain::exitProcess(GameMain::run());
}
