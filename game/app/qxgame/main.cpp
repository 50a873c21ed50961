#include "arcade/Opx3ApiManager.h"
#include "engine/app/RAppMessageSink.h"
#include "game/app/GameMain.h"
#include "game/app/TextTable.h"

int main()
{
    RAppMessageSink::install();
    TextTable::installLanguageService();
    GamePlatformManager::setMaker(&Opx3ApiManager::make);
    GameMain::exitProcess(GameMain::run());
}
