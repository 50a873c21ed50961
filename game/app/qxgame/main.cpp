/*
 * Starts the game: it installs the services and game modes, takes the first mode and the data
 * folder from the arcade library's configuration, then runs the game and hands the result of the
 * run to exitProcess. All of the set-up comes before GameMain::run, so a new service or mode has
 * to be installed above that call.
 */
#include "arcade/ArcadeOverlays.h"
#include "arcade/Opx3ApiManager.h"
#include "engine/app/RAppMessageSink.h"
#include "engine/fs/RFileSystem.h"
#include "game/app/GameMain.h"
#include "game/app/GameModeStack.h"
#include "game/app/TextTable.h"
#include "game/debug/GameDebugModes.h"
#include "game/play/LGameMode_GamePlay.h"
#include "game/play/TovFieldService.h"
#include "game/screens/LDialogService.h"
#include "game/screens/LGameMode_boot_logo.h"
#include "game/screens/LGameMode_gameOver.h"
#include "game/screens/LGameMode_init.h"
#include "game/screens/LGameMode_opx3_cardAccessCodeConfirm.h"
#include "game/screens/LGameMode_opx3_cardReader.h"
#include "game/screens/LGameMode_result.h"
#include "game/screens/LGameMode_tat_event.h"
#include "game/screens/LGameMode_title.h"
#include "game/screens/LGameMode_topMenu.h"
#include "game/screens/LPlayScreens.h"
#include "platform/arcade/ArcadeLibrary.h"
#include "platform/sys/SysUtf.h"
#include "script/AdvPictureService.h"
#include "script/TatManagerService.h"

int main()
{
    RAppMessageSink::install();
    TextTable::installLanguageService();
    // Passes the function itself; nothing is made at this line.
    GamePlatformManager::setMaker(&Opx3ApiManager::make);
    TovFieldService::install();
    TatManagerService::install();
    LDialogService::install();
    LPlayScreens::install();
    ArcadeOverlays::install();
    // The service is installed by address, so the object is static and lasts until the program
    // ends.
    static AdvPictureService pictures;
    AdvPictureService::install(&pictures);
    LGameMode_init::install();
    LGameMode_boot_logo::install();
    LGameMode_tat_event::install();
    LGameMode_title::install();
    LGameMode_opx3_cardReader::install();
    LGameMode_opx3_cardAccessCodeConfirm::install();
    LGameMode_topMenu::install();
    LGameMode_GamePlay::install();
    LGameMode_result::install();
    LGameMode_gameOver::install();
    GameDebugModes::install();
    GameModeStack::setFirstMode(qx::arcadelib::config().startMode);
    // The configured path is UTF-8, while the file system takes UTF-16.
    RFileSystem::setRootFolder(qx::sys::utf8ToUtf16(qx::arcadelib::config().dataRoot));
    GameMain::exitProcess(GameMain::run());
}
