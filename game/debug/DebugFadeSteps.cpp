/*
 * Moves the caller's own step variable on by at most one case per call, so the caller keeps a
 * single step for the fades and for its own work. Leaving therefore takes at least three calls:
 * 1000, 1001, then 1002, which alone sets finished to 1.
 */
#include "game/debug/DebugFadeSteps.h"

#include "game/app/GameApp.h"

bool debugfade::run(int32_t& step, int32_t fadeInScreen, GameModeId nextMode, int32_t& finished)
{
    finished = 0;
    GameApp* app = GameApp::instance();
    switch (step) {
    case 0:
        if (app)
            app->fadeIn(fadeInScreen, 10);
        step = 1;
        return true;
    case 1:
        if (!app || !app->isFading(0))
            step = 100;
        return true;
    case kLeave:
        if (app)
            app->fadeOutBlack(1, 10);
        step = 1001;
        return true;
    case 1001:
        if (!app || !app->isFading(0))
            step = 1002;
        return true;
    case 1002:
        if (app)
            app->requestChangeMode(nextMode);
        finished = 1;
        return true;
    default:
        return false;
    }
}

void debugfade::requestPreviousMode()
{
    if (GameApp* app = GameApp::instance())
        app->requestChangeMode(app->modes().previousId());
}
