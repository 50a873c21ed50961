#include "engine/app/RAppMessageSink.h"
#include "game/app/GameMain.h"
#include "game/app/TextTable.h"
#include "script/AdvPictureService.h"

int main()
{
    RAppMessageSink::install();
    TextTable::installLanguageService();
    static AdvPictureService pictures;
    AdvPictureService::install(&pictures);
    GameMain::exitProcess(GameMain::run());
}
