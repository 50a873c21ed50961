/*
 * Holds the stages of a game frame. preUpdate does the platform work, the play time, the
 * fast-forward speed and the notices; update handles the exit switch, modes, story and layers;
 * endFrame draws the modes and layers and collects the UI screens. While the continue countdown or
 * a movie is active, stepUnlessHeld leaves out the modes, story, fade and world, yet node and
 * layer behaviours still step.
 */
#include "game/app/GameApp.h"

#include "engine/input/RInputUtil.h"
#include "engine/scene/R2dScreen.h"
#include "game/app/GameAppServices.h"
#include "game/app/GamePlatformManager.h"
#include "game/app/GameStoryFastForward.h"
#include "game/app/GameStoryScript.h"
#include "layout/LLayer.h"
#include "layout/LLayerBehavior.h"
#include "layout/LNodeBehavior.h"
#include "platform/arcade/ArcadeLibrary.h"

#include <cmath>

namespace {

// The story scene's layers.
constexpr uint32_t kStoryViewBit = 1u << 19;
// The fast-forward button of story scenes.
constexpr uint32_t kFastForwardButton = 1u << 2;
// The cabinet's switch that ends the game.
constexpr int32_t kExitSwitch = 0;

// The list may end at the end marker or at null, so both are tested. The next layer is read after
// work returns, so work must not free the layer it is given.
template <class Work>
void forSelectedLayers(Work work)
{
    for (LLayer* layer = LLayer::head(); layer != LLayer::endMarker() && layer != nullptr; layer = layer->next()) {
        if (isViewSelected(layer->viewMask))
            work(*layer);
    }
}

// "uiWorld0_bg", skipped while it holds nothing, then "uiWorld0" and
// "uiWorld0_fg".
void collectUiScreens(float frameTime)
{
    R2dScreen* background = R2dScreen::findById(1);
    if (background && !background->chain.isEnd(background->chain.first()))
        background->collectObjects(frameTime);
    for (const uint16_t id : {uint16_t{0}, uint16_t{2}}) {
        if (R2dScreen* screen = R2dScreen::findById(id))
            screen->collectObjects(frameTime);
    }
}

} // namespace

void GameApp::preUpdate(float /*scaledSpeed*/, float rawSpeed)
{
    runPlatformFrame();
    m_playTime += rawSpeed;
    // Only whole frames go to the script data and the fraction carries over: 0.75 plus a speed of
    // 1.5 makes 2.25, so 2 are added and 0.25 stays.
    if (m_playTime >= 1.0f) {
        const float whole = std::floor(m_playTime);
        std::scoped_lock lock(m_scriptData.lock());
        m_scriptData.addPlayFrames(static_cast<uint64_t>(whole));
        m_playTime -= whole;
    }
    m_modes.beginFrame();
    const bool held = RInputUtil::isHeld(RInputUtil::getActivePlayer(), kFastForwardButton);
    setSpeedMultiplier(m_fastForward.frameSpeed(isViewSelected(kStoryViewBit), held));
    GameOverlayService* overlays = GameOverlayServiceSlot::get();
    if (overlays)
        overlays->updatePlayTimeLimit();
    const GameModeId id = m_modes.currentId();
    LGameMode* mode = m_modes.currentMode();
    // The step stands first in the condition so that the countdown advances in whatever mode is
    // current; the time-up itself reaches only the two card modes.
    if (m_countdown.step() && mode && (id == kGameModeCardAccessCodeConfirm || id == kGameModeCardReader))
        mode->onTimeUp();
    if (overlays) {
        overlays->updateCardServiceNotice();
        overlays->updateClosingTimeNotice();
    }
    stepHeartbeat();
}

void GameApp::update()
{
    if (GamePlatformManager* platform = GamePlatformManager::instance())
        platform->update();
    if (qx::arcadelib::Input_isOnNow(kExitSwitch))
        requestGameExit();
    m_fastForward.step(RInputUtil::isTriggered(RInputUtil::getActivePlayer(), kFastForwardButton));
    updateModes();
    if (GameOverlayService* overlays = GameOverlayServiceSlot::get())
        overlays->updateCreditOverlay();
}

void GameApp::updateModes()
{
    keepFullScreen();
    stepRebindKey();
    stepUnlessHeld();
    LNodeBehavior::stepAll();
    LLayerBehavior::stepAll();
    LLayer::dispatchPointer();
    forSelectedLayers([](LLayer& layer) { layer.update(); });
}

void GameApp::stepUnlessHeld()
{
    const GameContinueCountdown* countdown = GameContinueCountdownSlot::get();
    const bool countdownActive = countdown && countdown->isActive();
    if (countdownActive || isMoviePlaying()) {
        // The capture normally steps after the fade below. During a countdown a running capture is
        // stepped here so that it goes on, while a movie alone leaves it where it is.
        if (countdownActive && m_capture.isCapturing(-1))
            m_capture.update();
        return;
    }
    m_modes.step();
    stepStoryScript();
    m_fade.step();
    m_capture.update();
    updatePopupNotices();
    stepWorld();
}

void GameApp::stepStoryScript()
{
    GameStoryScript* script = GameStoryScriptSlot::get();
    if (!script || !isViewSelected(kStoryViewBit))
        return;
    if (script->state() == GameStoryScript::kStateRunning && script->hasPendingJump()) {
        // Cleared before the jump, so one request causes one jump and a new request made during
        // the jump is not lost.
        script->clearPendingJump();
        script->jumpTo(script->currentPictureLabel());
    }
    if (GameStoryFastForward::isActive() && script->isWaiting())
        script->clearWaits();
    // The state is read afresh, since the jump or the cleared waits above may have changed it.
    if (script->state() == GameStoryScript::kStateRunning)
        script->run();
    // Outside the state check, so the pictures keep stepping when the script is not running.
    script->stepPictures();
}

void GameApp::endFrame(float frameTime)
{
    m_modes.draw();
    LNodeBehavior::afterStepAll();
    updateWorldGeometry(frameTime);
    LLayerBehavior::afterStepAll();
    forSelectedLayers([frameTime](LLayer& layer) { layer.drawStep(frameTime); });
    collectUiScreens(frameTime);
}
