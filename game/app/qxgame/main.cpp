#include "arcade/ArcadeOverlays.h"
#include "arcade/Opx3ApiManager.h"
#include "engine/app/RAppMessageSink.h"
#include "game/app/GameMain.h"
#include "game/app/TextTable.h"
#include "game/play/TovFieldService.h"
#include "game/screens/LDialogService.h"
#include "script/AdvPictureService.h"
#include "script/TatManagerService.h"

int main()
{
    RAppMessageSink::install();
    TextTable::installLanguageService();
    GamePlatformManager::setMaker(&Opx3ApiManager::make);
    TovFieldService::install();
    TatManagerService::install();
    LDialogService::install();
    ArcadeOverlays::install();
    static AdvPictureService pictures;
    AdvPictureService::install(&pictures);
    GameMain::exitProcess(GameMain::run());
}
