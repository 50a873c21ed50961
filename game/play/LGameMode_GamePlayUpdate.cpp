/*
 * Drives the mode as a state machine, one state per update. Start and load lead to opening,
 * opening to play, and play branches to pause, camp, restart or field exit. An answer of 0 keeps
 * the mode running and 1 ends it; the ways out to another field or a restart first wait for the
 * screen transition, then request mode 6 again. Values for the next instance have to be in
 * LGameData before that request, since its enter reads them from there. Sub-modes are pushed on
 * the app, and m_state already holds the state to continue with.
 */
#include "game/play/LGameMode_GamePlay.h"

#include "engine/fs/RResourceUtil.h"
#include "engine/input/RInputUtil.h"
#include "game/app/GameApp.h"
#include "game/app/GameSound.h"
#include "game/app/LGameData.h"
#include "game/play/TovPlayScreens.h"

namespace {

constexpr uint16_t kUncoverSlowFrom = 60;
constexpr int32_t kSeChime = 4;
constexpr int32_t kEventScriptKind = 6;
constexpr int32_t kGaugeHeight = 32;
constexpr float kGaugeBase = 14.0f;
constexpr float kGaugeSpan = 100.0f;
// Packed as red, green, blue and alpha, eight bits each: 0x20f020ff gives 32, 240, 32 and 255, a
// green bar. The other fill is white.
constexpr uint32_t kFillToRestartPoint = 0x20f020ff;
constexpr uint32_t kFillToQuestStart = 0xffffffff;

bool held(uint32_t mask)
{
    return RInputUtil::isHeld(RInputUtil::getActivePlayer(), mask);
}

bool pressed(uint32_t mask)
{
    return RInputUtil::isTriggered(RInputUtil::getActivePlayer(), mask);
}

bool transitionPlaying()
{
    const GameApp* app = GameApp::instance();
    return app && app->isTransitionPlaying();
}

// Takes ownership of the sub-mode: it is deleted here when there is no app and handed to the app
// otherwise. A null sub-mode counts as a failed push.
bool pushSubMode(LSubMode* subMode)
{
    GameApp* app = GameApp::instance();
    if (!subMode)
        return false;
    if (!app) {
        delete subMode;
        return false;
    }
    return app->pushSubMode(subMode);
}

bool restartPointValid(const LGameData* data)
{
    return data && data->questRunning && data->restartRecord.valid;
}

// The field-table exits that play an event over the field first.
const char16_t* exitEvent(int32_t field, int32_t entry)
{
    if (field == 1 && entry == 1)
        return u"sub/fieldtblout0101.txt";
    if (field == 1 && entry == 2)
        return u"sub/fieldtblout0102.txt";
    if (field == 0 && entry == 16)
        return u"sub/fieldtblout0010.txt";
    if (field == 0 && entry == 17)
        return u"sub/fieldtblout0011.txt";
    return nullptr;
}

}

int32_t LGameMode_GamePlay::update()
{
    if (exitRequested)
        return 1;
    return updateState();
}

int32_t LGameMode_GamePlay::updateState()
{
    GameApp* app = GameApp::instance();
    LGameData* data = LGameData::instance();
    switch (m_state) {
    case kStateStart:
        m_state = kStateLoad;
        return 0;
    case kStateLoad:
        return finishLoad();
    case kStateOpen:
    case kStateUncover:
        return updateOpen();
    case kStatePlay:
        return updateInPlay();
    case kStateAfterPause:
        m_state = kStatePlay;
        break;
    case kStateCampDialog:
        openCampDialog();
        prepareDraw();
        return 0;
    case kStateCampResult:
        applyCampResult();
        prepareDraw();
        return 0;
    case kStateAfterCamp:
        // Play waits until both buttons are released, so the press that answered the dialog does
        // not also act on the heroine.
        if (held(kButtonA | kButtonB))
            return 0;
        m_state = kStatePlay;
        break;
    case kStateRestartCamp:
        if (TovPlayScreens* screens = TovPlayScreensSlot::get())
            pushSubMode(screens->makeRestartCamp());
        m_state = kStatePlay;
        break;
    case kStateRestart:
        // A valid point leads back to the last saved camp; without one the quest starts again from
        // its beginning.
        if (restartPointValid(data)) {
            if (app)
                app->playTransitionOut(0);
            m_state = kStateRestartPoint;
        } else {
            if (app)
                app->playTransitionOut(1);
            m_state = kStateQuestRestart;
        }
        break;
    case kStateRestartPoint:
        if (transitionPlaying())
            break;
        // The restart point is restored before the mode change is requested, because the new
        // instance takes its start values from the play data.
        if (data)
            data->restoreRestartPoint();
        if (app)
            app->requestChangeMode(kModeId);
        m_state = kStateFinished;
        return 1;
    case kStateQuestRestart:
        return restartQuest();
    case kStateFinished:
        return 1;
    case kStateFieldExit:
        return startFieldExit();
    case kStateAfterExitEvent:
        // The transition out is started once and skipped when restoreFlag is set. Control then
        // falls into leaveField in the same update, and later updates enter there directly until
        // the transition is over.
        if (app && data && !data->restoreFlag)
            app->playTransitionOut(0);
        m_state = kStateLeaveField;
        [[fallthrough]];
    case kStateLeaveField:
        return leaveField();
    default:
        break;
    }
    prepareDraw();
    return 0;
}

int32_t LGameMode_GamePlay::finishLoad()
{
    // loadStep answers 0 for a failed load as well as an unfinished one; only the state set by
    // failLoad tells them apart.
    if (!loadStep())
        return m_state == kStateFinished ? 1 : 0;
    LGameData* data = LGameData::instance();
    if (data) {
        // Cleared after loading, since enter still needs it to choose the countdown, and before
        // the first step of play, which would take it for a new exit.
        data->fieldChangeRequested = 0;
        if (data->restoreFlag) {
            data->restoreFlag = 0;
            m_reapplyBuff = 1;
        }
        // The current item's buff is applied again only after a quest arrival or a restore, and
        // not after an ordinary field exit.
        if (m_reapplyBuff && data->currentItem)
            data->applyItemBuff(data->currentItem);
    }
    if (GameApp* app = GameApp::instance(); app && app->loadingIcon().layer)
        app->loadingIcon().layer->setVisible(false);
    m_state = kStateOpen;
    return 0;
}

int32_t LGameMode_GamePlay::updateOpen()
{
    if (m_state == kStateOpen) {
        // The opening update runs two steps: this one before the transition in begins, and the one
        // below that later updates share.
        updatePlay();
        // The countdown has already dropped once here: 120 has become 119 and selects transition
        // 1, while 45 has become 44 and selects 0.
        if (GameApp* app = GameApp::instance())
            app->playTransitionIn(m_startCountdown >= kUncoverSlowFrom ? 1 : 0);
        m_state = kStateUncover;
    }
    updatePlay();
    if (!transitionPlaying())
        m_state = kStatePlay;
    prepareDraw();
    return 0;
}

int32_t LGameMode_GamePlay::updateInPlay()
{
    const int32_t before = m_state;
    updatePlay();
    LGameData* data = LGameData::instance();
    // A state changed by updatePlay, such as an ending or a field exit, must not be overwritten,
    // so the rest is skipped. Otherwise the restart hold comes before the pause, and either one
    // keeps a camp question from opening in this step.
    if (m_state == before && !updateRestartGauge() && !tryPause() && data && data->questRunning)
        updateQuestProgress(*data);
    prepareDraw();
    return 0;
}

void LGameMode_GamePlay::resetRestartHold()
{
    m_holdCounter = 0;
    m_holdArmed = 0;
    for (const rs_ptr<LImageLayer>& layer : m_restartGauge) {
        if (layer)
            layer->setVisible(false);
    }
}

bool LGameMode_GamePlay::updateRestartGauge()
{
    if (m_startCountdown)
        return false;
    if (pressed(kButtonStart))
        resetRestartHold();
    if (!held(kButtonSelect)) {
        resetRestartHold();
        return false;
    }
    // Only a fresh press arms the hold. Select held since before the countdown ended does nothing,
    // and pressing start during a hold disarms it until select is pressed again.
    if (pressed(kButtonSelect)) {
        m_holdCounter = 0;
        m_holdArmed = 1;
    }
    if (!m_holdArmed)
        return false;
    ++m_holdCounter;
    // The step of the press counts as 1, so steps 1 to 30 fill the bar and the 31st restarts.
    if (m_holdCounter > kRestartHoldSteps) {
        m_state = kStateRestart;
        GameSound::playSe(kSeChime, false);
        return true;
    }
    const uint32_t fill = restartPointValid(LGameData::instance()) ? kFillToRestartPoint : kFillToQuestStart;
    for (const rs_ptr<LImageLayer>& layer : m_restartGauge) {
        if (layer)
            layer->setVisible(true);
    }
    if (const rs_ptr<LImageLayer>& bar = m_restartGauge[1]) {
        bar->setColorRGBA(float(fill >> 24) / 255.0f, float((fill >> 16) & 0xff) / 255.0f,
                          float((fill >> 8) & 0xff) / 255.0f, float(fill & 0xff) / 255.0f);
        // The visible width grows with the hold: at 15 steps it is 15 / 30 * 100 + 14 = 64, and at
        // 30 steps 114.
        bar->setSourceRect(0.0f, 0.0f, float(m_holdCounter) / float(kRestartHoldSteps) * kGaugeSpan + kGaugeBase,
                           float(kGaugeHeight));
    }
    return false;
}

bool LGameMode_GamePlay::tryPause()
{
    const LGameData* data = LGameData::instance();
    if (m_startCountdown || !pressed(kButtonStart))
        return false;
    if ((m_player.state & CTovPlayer::kDying) || !data || data->gauges[0] <= 0.0f)
        return false;
    TovPlayScreens* screens = TovPlayScreensSlot::get();
    // The state changes only after the pause screen was pushed; on failure play goes on as if
    // start had not been pressed.
    if (!screens || !pushSubMode(screens->makePauseTop()))
        return false;
    m_state = kStateAfterPause;
    if (m_player.hitFlash) {
        m_player.hitFlash = 0;
        if (GameApp* app = GameApp::instance())
            app->fadeIn(0, 2);
    }
    return true;
}

int32_t LGameMode_GamePlay::startFieldExit()
{
    const LGameData* data = LGameData::instance();
    const char16_t* event = data ? exitEvent(data->nextFieldNumber, data->nextEntryNumber) : nullptr;
    TovPlayScreens* screens = TovPlayScreensSlot::get();
    // Set before the choice below, so both ways continue in the same state: after the event's
    // sub-mode, or at once through the nested updateState call. That state never leads back here,
    // so the nesting ends after one level.
    m_state = kStateAfterExitEvent;
    if (event && screens && screens->setEventScript(RResourceUtil::scriptPath(event), kEventScriptKind)) {
        pushSubMode(screens->makeTatEvent());
        prepareDraw();
        return 0;
    }
    return updateState();
}

int32_t LGameMode_GamePlay::leaveField()
{
    if (transitionPlaying()) {
        prepareDraw();
        return 0;
    }
    GameApp* app = GameApp::instance();
    if (LGameData* data = LGameData::instance()) {
        // The next instance reads fieldNumber and entryNumber in enter. fieldChangeRequested stays
        // set, which gives that instance the shorter start countdown.
        data->fieldNumber = data->nextFieldNumber;
        data->entryNumber = data->nextEntryNumber;
    }
    if (app) {
        app->requestChangeMode(kModeId);
        app->fadeOutBlack(1, 0);
    }
    m_state = kStateFinished;
    return 1;
}
