/*
 * Shows two text samples, the second at two thirds of the first one's scale, and steps from setup
 * to input to leaving. enter builds the layers and resets m_step, update advances it, and exit
 * lets the layers go. Input counts only in step 100, where Start wins over A if both are
 * triggered.
 */
#include "game/debug/LGameMode_test_ruvel.h"

#include "engine/input/RInputUtil.h"
#include "game/app/GameApp.h"
#include "game/debug/DebugFadeSteps.h"
#include "game/debug/DebugInput.h"
#include "game/screens/LSubMode_opx3_buttonSetting.h"

namespace {

rs_ptr<LTextLayer> sampleText(float y, float scale, const char16_t* text)
{
    rs_ptr<LTextLayer> layer(new LTextLayer(1, 1, 2, -1, -2));
    layer->setColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    layer->setPosition(0.0f, y);
    layer->setScale(scale, scale);
    layer->setText(text);
    return layer;
}

}

void LGameMode_test_ruvel::enter()
{
    m_step = 0;
    m_texts[0] = sampleText(100.0f, 1.0f,
                            u"これはサンプルです\nabcdefghijklmnopqrstuvwxyz\nABCDEFGHIJKLMNOPQRSTUVWXYZ OQ");
    m_texts[1] = sampleText(300.0f, 0.666f, u"abcdefghijklmnopqrstuvwxyz\nABCDEFGHIJKLMNOPQRSTUVWXYZ OQ");
    if (GameApp* app = GameApp::instance()) {
        app->fadeOutBlack(1, 0);
        app->fadeIn(1, 0);
    }
}

void LGameMode_test_ruvel::exit()
{
    m_texts[0] = nullptr;
    m_texts[1] = nullptr;
}

int32_t LGameMode_test_ruvel::update()
{
    if (exitRequested)
        return 1;
    // Steps 0, 1 and 2 use up one update apiece and step 3 a fourth, so keys are first read on the
    // fifth update after enter.
    if (m_step < 3) {
        ++m_step;
        return 0;
    }
    if (m_step == 3) {
        m_step = 100;
        return 0;
    }
    if (m_step == 100) {
        const int32_t player = RInputUtil::getActivePlayer();
        if (RInputUtil::isTriggered(player, debuginput::kStart)) {
            m_step = 1000;
        } else if (RInputUtil::isTriggered(player, debuginput::kA)) {
            if (GameApp* app = GameApp::instance())
                app->pushSubMode(new LSubMode_opx3_buttonSetting());
        }
        return 0;
    }
    // Only step 1000 gets here, one update after Start was pressed.
    debugfade::requestPreviousMode();
    return 1;
}
