#include "engine/app/RAppMessageSink.h"
#include "game/app/GameMain.h"
#include "game/app/TextTable.h"

int main()
{
    RAppMessageSink::install();
    TextTable::installLanguageService();
    GameMain::exitProcess(GameMain::run());
}
