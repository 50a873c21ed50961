#include "game/app/GameApp.h"

#include "engine/app/RGraphicApiAdapter.h"
#include "engine/input/RInputManager.h"
#include "engine/render/RGraphicContext.h"

void GameApp::keepFullScreen()
{
    const RInputManager* input = RInputManager::instance();
    RGraphicApiAdapter* display = adapter();
    if (!input || !input->fullScreenSetting() || !display)
        return;
    if (!display->isFullScreen()) {
        display->leaveFullScreen();
        return;
    }
    const RGraphicContext* context = RGraphicContext::instance();
    if (!context || context->screenCount() == 0)
        return;
    const RPointT<int32_t> size = context->screenAt(0).size;
    const float scale = display->getScaleY();
    // A size change takes the window adapter out of full screen, so only a
    // size or scale that drifted is set again, never the one it holds.
    if (display->getWidth() != size.x || display->getHeight() != size.y || display->getScaleX() != scale)
        display->setSizeAndScale(size.x, size.y, scale, scale);
}
