/*
 * Drives a recorded event script through a small step machine. enter clears old execution state
 * and starts the script; update then calls runStep, whose running step watches for a skip or for
 * the script's end. Both routes meet in the ending step, which counts m_wait down while the
 * closing effect plays and then calls stopEvent. The next mode is not stored here but read from
 * TatManager when it is needed.
 */
#include "game/screens/LGameMode_tat_event.h"

#include "engine/input/RInputUtil.h"
#include "engine/sound/RSoundManager.h"
#include "game/app/GameApp.h"
#include "game/app/GameAppServices.h"
#include "game/app/GameSound.h"
#include "game/app/LGameData.h"
#include "game/screens/LGameMode_tat_eventScript.h"
#include "game/screens/LSubMode_saveData_confData.h"
#include "script/AdvPictureManager.h"
#include "script/TatManager.h"

namespace {

constexpr GameModeId kGameModeTopMenu = 3;
constexpr GameModeId kGameModeGamePlay = 6;
constexpr int32_t kExecResultEventId = 76;
constexpr int32_t kFirstCampValue = 41;
constexpr int32_t kLastCampValue = 71;
constexpr uint8_t kTimeAttackQuest = 2;
constexpr int32_t kSeEnter = 1;
constexpr int32_t kSeChime = 4;
constexpr int32_t kMusicFadeMs = 30;
constexpr int32_t kBlackFadeFrames = 30;
constexpr int32_t kTransitionFrames = 45;
constexpr int32_t kUncoverFrame = 3;

LGameMode* createTatEvent()
{
    return new LGameMode_tat_event();
}

int32_t nextMode()
{
    return TatManager::nextEventMode();
}

// What every ending does before it requests the next mode.
void stopEvent()
{
    GameSound::stopBgm(kMusicFadeMs);
    GameSound::releaseAllVoices();
    GameSound::stopSeExceptSystem();
    tatevent::clearScript();
    if (GameApp* app = GameApp::instance())
        app->requestChangeMode(nextMode());
}

}

void LGameMode_tat_event::install()
{
    LGameMode::registerCreator(kGameModeTatEvent, createTatEvent);
}

void LGameMode_tat_event::enter()
{
    if (TatManager* manager = TatManager::instance())
        manager->namedValues[kExecResultEventId] = 0;
    if (RSoundManager* sound = RSoundManager::s_instance) {
        for (int32_t i = 0; i < RSoundManager::kSlotCount; ++i)
            sound->stopChannel(i, 0);
    }
    // Has to come before startRecordedScript below, or the clear would hit the script just
    // started.
    tatevent::clearExecution();
    if (LGameData* data = LGameData::instance()) {
        data->eventSkip = 0;
        data->openingEvent = 0;
        data->textAutoFeed = 1;
        data->tutorialEvent = 0;
    }
    if (GameApp* app = GameApp::instance())
        app->fadeIn(0, 0);
    tatevent::startRecordedScript();
    m_frame = 0;
    m_step = kRunning;
    m_wait = 0;
}

void LGameMode_tat_event::exit()
{
    LSubMode_saveData_confData::open();
    if (AdvPictureManager* pictures = AdvPictureManager::instance())
        pictures->reset();
    tatevent::resetVMStack();
    tatevent::clearExecution();
}

int32_t LGameMode_tat_event::startClosing(int32_t next)
{
    GameApp* app = GameApp::instance();
    if (next == kGameModeTitle || next == kGameModeTopMenu) {
        if (app)
            app->fadeOutBlack(1, kBlackFadeFrames);
        // The count goes into m_wait, so the ending step lets the effect play out. It is the same
        // without a GameApp, when nothing is shown.
        return kBlackFadeFrames;
    }
    if (app)
        app->playTransitionOut(1);
    return kTransitionFrames;
}

int32_t LGameMode_tat_event::runStep()
{
    const int32_t next = nextMode();
    switch (m_step) {
    case kRunning: {
        ++m_frame;
        if (m_frame == kUncoverFrame && next != kGameModeTitle) {
            if (GameApp* app = GameApp::instance())
                app->playTransitionIn(1);
        }
        const LGameData* data = LGameData::instance();
        // m_frame must be past 3, so a skip can't land on the run that starts the transition in.
        // The opening event also accepts the buttons in kOpeningSkipButtons.
        const bool skipped = data && data->eventSkip && m_frame > kUncoverFrame
            && (RInputUtil::isTriggered(RInputUtil::getActivePlayer(), kButtonStart)
                || (data->openingEvent && RInputUtil::isTriggered(RInputUtil::getActivePlayer(), kOpeningSkipButtons)));
        if (skipped) {
            m_step = kSkipRequested;
        } else if (tatevent::scriptEnded()) {
            // A script that ends on frame 1 or 2 never got its transition in, so it closes with no
            // wait.
            m_wait = m_frame < kUncoverFrame ? 0 : startClosing(next);
            m_step = kEnding;
        }
        return 0;
    }
    case kSkipRequested:
        // On the way to the title m_wait is still 0 from enter, so the ending step finishes on the
        // next run with no fade. Other modes go through kSkipping to get a closing effect.
        if (next == kGameModeTitle) {
            GameSound::playSe(kSeEnter, false);
            m_step = kEnding;
        } else {
            GameSound::playSe(kSeChime, false);
            m_step = kSkipping;
        }
        return 0;
    case kSkipping:
        tatevent::resetVMStack();
        m_wait = startClosing(next);
        m_step = kEnding;
        // The first count falls on this same run: a wait of 45 drops to 44 at once, reaches 0 on
        // the 45th run, and the 46th calls stopEvent.
        [[fallthrough]];
    case kEnding:
        if (m_wait > 0) {
            --m_wait;
            return 0;
        }
        stopEvent();
        if (next == kGameModeGamePlay) {
            const LGameData* data = LGameData::instance();
            TatManager* manager = TatManager::instance();
            // Time attack goes into play with values 41 to 71 at zero, whatever the event script
            // left in them.
            if (data && manager && data->questKind == kTimeAttackQuest) {
                for (int32_t i = kFirstCampValue; i <= kLastCampValue; ++i)
                    manager->namedValues[i] = 0;
            }
        }
        if (GameOverlayService* overlays = GameOverlayServiceSlot::get())
            overlays->clearPlayTimeLimit();
        return 1;
    default:
        return 0;
    }
}

int32_t LGameMode_tat_event::update()
{
    if (exitRequested)
        return 1;
    if (runStep())
        return 1;
    GameApp* app = GameApp::instance();
    LGameData* data = LGameData::instance();
    if (!app || !data)
        return 0;
    if (app->isCreditScreen() && RInputUtil::isTriggered(0, kButtonStart))
        data->setStartRequested(true);
    // A request raised elsewhere counts too. It ends the event at once through stopEvent, with no
    // closing wait.
    if (data->isStartRequested()) {
        stopEvent();
        return 1;
    }
    return 0;
}
