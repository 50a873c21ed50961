#include "arcade/Opx3ApiManager.h"
#include "engine/app/RAppMessageSink.h"
#include "game/app/GameMain.h"
#include "game/app/GameModeStack.h"
#include "game/app/TextTable.h"
#include "game/play/TovFieldService.h"
#include "platform/arcade/ArcadeLibrary.h"
#include "script/TatManagerService.h"

int main()
{
    RAppMessageSink::install();
    TextTable::installLanguageService();
    GamePlatformManager::setMaker(&Opx3ApiManager::make);
    TovFieldService::install();
    TatManagerService::install();
    GameModeStack::setFirstMode(qx::arcadelib::config().startMode);
    GameMain::exitProcess(GameMain::run());
}
