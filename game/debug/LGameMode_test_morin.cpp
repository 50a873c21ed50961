/*
 * Shows one animated model with a line of help text until a key sends the player back. The steps
 * run in order: fade in, load the model and place the camera, wait for the key, fade out, ask for
 * the previous mode. The model exists only from the end of step 1 until the key press, so code
 * outside step 100 must expect a null m_model.
 */
#include "game/debug/LGameMode_test_morin.h"

#include "engine/input/RInputUtil.h"
#include "game/app/GameApp.h"
#include "game/debug/DebugFadeSteps.h"
#include "game/debug/DebugInput.h"

#include <vector>

namespace {

const std::vector<std::u16string> kModelPaths = {
    u"/spec_win/Play/Play00/play.bmdl", u"/spec_win/Play/Play00", u"/spec_win/Play/Play00/play.skl"};
const std::vector<std::u16string> kMotionPaths = {u"/spec_win/Play/Play00/play_run.mot"};

}

void LGameMode_test_morin::enter()
{
    m_step = 0;
    m_text = new LTextLayer(0, 1, 1, -1, -2);
    m_text->setColorRGBA(0.5f, 1.0f, 0.5f, 1.0f);
    m_text->setPosition(10.0f, 10.0f);
    m_text->setScale(0.75f, 0.75f);
    m_text->setText(u"これはサンプルです\n×ボタンでタイトル画面へ戻ります\n");
    if (GameApp* app = GameApp::instance())
        app->fadeOutBlack(1, 0);
}

void LGameMode_test_morin::exit()
{
    // exit can come before the model is loaded or after step 100 has dropped it. The root is taken
    // out of the world first, undoing the addChild of step 1.
    if (m_model && m_model->root)
        m_model->root->detachFromParent();
    m_model = nullptr;
    m_text = nullptr;
}

void LGameMode_test_morin::suspend()
{
    // m_text is made in enter and cleared in exit, so this must be called between the two.
    m_text->setVisible(false);
}

void LGameMode_test_morin::resume()
{
    m_text->setVisible(true);
}

int32_t LGameMode_test_morin::update()
{
    if (exitRequested)
        return 1;
    GameApp* app = GameApp::instance();
    switch (m_step) {
    case 0:
        if (app)
            app->fadeIn(1, 30);
        m_step = 1;
        break;
    case 1:
        // Loading waits for the end of the fade, so the text appears on its own first.
        if (app && app->isFading(0))
            break;
        m_model = new CTovModel();
        m_model->loadDax(kModelPaths, kMotionPaths, 1, nullptr);
        if (RWorldNode* world = GameApp::world()) {
            if (m_model->root)
                world->addChild(m_model->root.get());
            // The camera looks at the origin from about 5.2 units away, the length of (-1.5, 0.5,
            // 5).
            if (rs_ptr<RCameraNode> camera = world->getCamera()) {
                camera->setTargetPosition(0.0f, 0.0f, 0.0f);
                camera->setPositionXYZ(-1.5f, 0.5f, 5.0f);
            }
        }
        m_step = 100;
        break;
    case 100:
        if (RInputUtil::isTriggered(RInputUtil::getActivePlayer(), debuginput::kB)) {
            if (m_model->root)
                m_model->root->detachFromParent();
            m_model = nullptr;
            // Changed together with clearing m_model, because step 100 uses the model without a
            // null check.
            m_step = 1000;
        }
        break;
    case 1000:
        if (app)
            app->fadeOutBlack(1, 10);
        m_step = 1001;
        break;
    case 1001:
        if (!app || !app->isFading(0))
            m_step = 1002;
        break;
    case 1002:
        // Requested only after the fade to black has ended; an exitRequested return skips this
        // request and leaves the cleanup to exit.
        debugfade::requestPreviousMode();
        return 1;
    default:
        break;
    }
    return 0;
}
