#include "engine/app/RAppMessageSink.h"
#include "game/app/GameMain.h"

int main()
{
    RAppMessageSink::install();
    GameMain::exitProcess(GameMain::run());
}
