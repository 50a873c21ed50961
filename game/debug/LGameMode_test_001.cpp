/*
 * A minimal mode that starts covered, fades in and waits for a key to go back. Input is read from
 * the second update on, without waiting for the fade to end.
 */
#include "game/debug/LGameMode_test_001.h"

#include "engine/input/RInputUtil.h"
#include "game/app/GameApp.h"
#include "game/debug/DebugFadeSteps.h"

void LGameMode_test_001::enter()
{
    m_step = 0;
    if (GameApp* app = GameApp::instance())
        app->fadeOutBlack(1, 0);
}

int32_t LGameMode_test_001::update()
{
    if (exitRequested)
        return 1;
    GameApp* app = GameApp::instance();
    switch (m_step) {
    case 0:
        if (app)
            app->fadeIn(0, 30);
        m_step = 100;
        break;
    case 100:
        // The mask holds two bits, and either one is enough.
        if (RInputUtil::isTriggered(RInputUtil::getActivePlayer(), 0x2 | 0x4))
            m_step = 1000;
        break;
    case 1000:
        debugfade::requestPreviousMode();
        return 1;
    default:
        break;
    }
    return 0;
}
