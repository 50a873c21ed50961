/*
 * Each fade step is polled once per update: the entering call only starts the fade, and a later
 * call moves the step machine on once no fade is reported. Without a GameApp nothing fades, but
 * the steps still advance.
 */
#include "game/debug/CardTestSteps.h"

#include "game/app/GameApp.h"
#include "game/debug/DebugFadeSteps.h"

namespace {

bool settled()
{
    const GameApp* app = GameApp::instance();
    return !app || !app->isFading(0);
}

}

void cardtest::coverScreens()
{
    if (GameApp* app = GameApp::instance())
        app->fadeOut(1, 0.0f, 0.0f, 0.0f, 1.0f, 0);
}

void cardtest::fadeIn(LModeSteps& steps, bool entering, int32_t next)
{
    if (entering) {
        if (GameApp* app = GameApp::instance())
            app->fadeIn(1, 30);
    } else if (settled()) {
        steps.change(next);
    }
}

void cardtest::fadeOut(LModeSteps& steps, bool entering, int32_t next)
{
    if (entering) {
        if (GameApp* app = GameApp::instance())
            app->fadeOutBlack(1, 10);
    } else if (settled()) {
        steps.change(next);
    }
}

int32_t cardtest::end()
{
    debugfade::requestPreviousMode();
    return 1;
}
