#include "engine/app/RAppMessageSink.h"
#include "game/app/GameMain.h"
#include "game/app/TextTable.h"
#include "game/play/TovFieldService.h"

int main()
{
    RAppMessageSink::install();
    TextTable::installLanguageService();
    TovFieldService::install();
    GameMain::exitProcess(GameMain::run());
}
