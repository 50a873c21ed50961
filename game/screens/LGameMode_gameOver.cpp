/*
 * Runs the game-over screen as four steps: wait for running captures, put up the picture, wait for
 * the card save, hold the picture, then fade out to the title. `showPicture` sets the counter for
 * the hold, but only kPicture counts it down, so time spent on the save does not shorten it.
 * `update` hands each step a flag for its first frame, which only kLeave uses.
 */
#include "game/screens/LGameMode_gameOver.h"

#include "engine/fs/RResourceUtil.h"
#include "engine/input/RInputUtil.h"
#include "game/app/GameApp.h"
#include "game/app/GameCardScreens.h"
#include "game/app/GameSound.h"
#include "script/TatTransitionCaptureEffectFunc.h"

namespace {

constexpr uint32_t kSkipButtons = 0x801;
constexpr int32_t kPlayers = 4;
constexpr int32_t kCaptureSlots = 4;
constexpr int32_t kSeEnter = 1;
constexpr int32_t kMosaic = 10;
constexpr int32_t kMosaicMs = 1000;
constexpr int32_t kFadeFrames = 30;
constexpr int32_t kMusicFadeMs = 1000;

enum Step : int32_t { kCaptureWaitStep = 0, kSaveWait = 1, kPicture = 2, kLeave = 3 };

LGameMode* createGameOver()
{
    return new LGameMode_gameOver();
}

bool capturing()
{
    GameApp* app = GameApp::instance();
    // Without an application nothing can be capturing, so the picture comes up at once.
    if (!app)
        return false;
    for (int32_t slot = 0; slot < kCaptureSlots; ++slot) {
        if (app->capture().isCapturing(slot))
            return true;
    }
    return false;
}

// Idle, or the user save answered (18, 19) or finished (20).
bool saveAnswered(int32_t status)
{
    return status == 0 || (status >= 18 && status <= 20);
}

bool skipPressed()
{
    for (int32_t player = 0; player < kPlayers; ++player) {
        if (RInputUtil::isTriggered(player, kSkipButtons))
            return true;
    }
    return false;
}

}

void LGameMode_gameOver::install()
{
    LGameMode::registerCreator(kModeId, createGameOver);
}

void LGameMode_gameOver::enter()
{
    GameSound::playBgm(kMusicId, 0, false);
    m_steps.change(kCaptureWaitStep);
    // An upper limit for the wait: with a capture still running, 119 updates count down to 1 and
    // the 120th shows the picture anyway.
    m_counter = kCaptureWait;
}

void LGameMode_gameOver::showPicture()
{
    m_picture = new LImageLayer(0, 11, RResourceUtil::loadTexture(u"/spec_opx3/", u"/spec_opx3/jaepo_pr.rtex"));
    TatTransitionCaptureEffectFunc::start(kMosaic, kMosaicMs);
    // Counter and step are set before the application check below, so the mode moves on even
    // without one.
    m_counter = kPictureFrames;
    m_steps.change(kSaveWait);
    GameApp* app = GameApp::instance();
    if (!app)
        return;
    app->fadeIn(1, 0);
    if (app->transition().layer)
        app->transition().layer->stop();
    if (app->loadingIcon().layer)
        app->loadingIcon().layer->stop();
}

int32_t LGameMode_gameOver::runStep(bool entering)
{
    switch (m_steps.step()) {
    case kCaptureWaitStep:
        if (capturing() && m_counter > 1) {
            --m_counter;
            break;
        }
        showPicture();
        break;
    case kSaveWait: {
        GameCardScreens* cards = GameCardScreensSlot::get();
        // Any other status keeps the mode here with no time limit, so the play is not ended while
        // its save is still open. Without a card service there is nothing to wait for.
        if (cards && !saveAnswered(cards->cardStatus()))
            break;
        if (cards) {
            cards->endPlay();
            cards->resetCardPhase();
        }
        m_steps.change(kPicture);
        break;
    }
    case kPicture:
        // From 300, the first 59 calls leave 299 to 241 and ignore the buttons; the 60th leaves
        // 240 and is the first that reads them. Untouched, the 300th call reaches 0 and leaves.
        if (--m_counter > kSkippableBelow)
            break;
        if (skipPressed()) {
            GameSound::playSe(kSeEnter, false);
            m_steps.change(kLeave);
        } else if (m_counter <= 0) {
            m_steps.change(kLeave);
        }
        break;
    case kLeave:
        // The fade is started on the first frame and tested only from the next one, so the title
        // is not requested before the fade has begun.
        if (entering) {
            if (GameSound::isBgmPlaying())
                GameSound::stopBgm(kMusicFadeMs);
            if (GameApp* app = GameApp::instance())
                app->fadeOutBlack(1, kFadeFrames);
            break;
        }
        if (GameApp* app = GameApp::instance(); app && app->isFading(0))
            break;
        if (GameApp* app = GameApp::instance())
            app->requestChangeMode(kGameModeTitle);
        return 1;
    default:
        break;
    }
    return 0;
}

int32_t LGameMode_gameOver::update()
{
    if (exitRequested)
        return 1;
    return runStep(m_steps.takeEntry());
}
