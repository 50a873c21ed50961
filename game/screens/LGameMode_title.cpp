/*
 * Shows the title and decides where the player goes from it. enter loads the animation and covers
 * the screen; update then passes runStep the entry flag from m_steps, and a step does its set-up
 * on that entry run and its waiting on later ones. m_attract is shared by two steps: it times the
 * intro while the title comes in, then is zeroed and times the idle wait for Start. The exits that
 * fade share one case, which moves on once the fade is over.
 */
#include "game/screens/LGameMode_title.h"

#include "engine/input/RInputUtil.h"
#include "game/app/GameApp.h"
#include "game/app/GameCardScreens.h"
#include "game/app/GameSound.h"
#include "game/app/LGameData.h"
#include "game/app/SystemSaveData.h"
#include "game/app/TovPlayTables.h"
#include "game/screens/LSubMode_questList.h"
#include "layout/LSsLayer.h"
#include "layout/LTextLayer.h"

namespace {

constexpr uint32_t kButtonStart = 0x800;
constexpr uint32_t kPanelButton1 = 0x8;
constexpr int32_t kPlayers = 4;
constexpr int32_t kSeEnter = 1;
constexpr int32_t kTitleAnime = 9;
constexpr int32_t kTitleSsData = 3;
constexpr int32_t kTitlePriority = 250;
constexpr int32_t kVersionPriority = 200;
constexpr uint16_t kVersionFont = 2;
constexpr int32_t kIntroAnime = 0;
constexpr int32_t kLoopAnime = 1;
constexpr int16_t kPlayOnce = 1;
constexpr int16_t kPlayLoop = 2;
constexpr int32_t kFadeInFrames = 10;
constexpr int32_t kFadeOutFrames = 30;
constexpr int32_t kMusicFadeMs = 1000;
constexpr int32_t kStartRequestedCounter = 127;
constexpr int32_t kTimeAttackFlagBase = 40;
constexpr int32_t kFirstCharacter = 1;

enum Step : int32_t {
    kFadeIn = 0,
    kComingIn = 1,
    kPressStart = 2,
    kAttract = 3,
    kBootLogo = 4,
    kStart = 5,
    kAccessCode = 6,
};

LGameMode* createTitle()
{
    return new LGameMode_title();
}

bool requestMode(GameModeId id)
{
    GameApp* app = GameApp::instance();
    return app && app->requestChangeMode(id);
}

bool isFading()
{
    const GameApp* app = GameApp::instance();
    return app && app->isFading(0);
}

}

void LGameMode_title::install()
{
    LGameMode::registerCreator(kGameModeTitle, createTitle);
}

void LGameMode_title::enter()
{
    GameSound::playBgm(kMusicId, 0, true);
    m_steps.change(kFadeIn);
    m_attract = 0;
    m_hold = 0;

    GameApp* app = GameApp::instance();
    rs_ptr<LAnimeData> cells;
    rs_ptr<RMemBlock> block;
    if (app) {
        app->getAnimeData(cells, kTitleAnime);
        app->getSsData(block, kTitleSsData);
    }
    m_title = new LSsLayer(1, kTitlePriority, cells, block);
    // With an empty layer the rest of the set-up is skipped and m_version stays null, so update
    // has to leave through m_broken before runStep is reached.
    if (m_title->isEmpty()) {
        m_broken = true;
        return;
    }
    m_title->setPosition(640.0f, 360.0f);
    m_title->stop();
    m_title->setVisible(false);

    m_version = new LTextLayer(0, kVersionPriority, kVersionFont, 0, 0);
    m_version->setTextf(u"ver %d.%02d.%02d", 1, 1, 0);
    m_version->setPosition(64.0f, 36.0f);
    m_version->setScale(0.5f, 0.5f);
    m_version->setColorRGBA(0.0f, 0.0f, 0.0f, 1.0f);

    // Covers the screen in 0 frames; the entry run of kFadeIn uncovers it over 10.
    if (app)
        app->fadeOut(1, 0.0f, 0.0f, 0.0f, 1.0f, 0);
    if (LGameData* data = LGameData::instance())
        data->showPlayTimer(false);
}

void LGameMode_title::leaveToBlack()
{
    if (GameSound::isBgmPlaying())
        GameSound::stopBgm(kMusicFadeMs);
    if (GameApp* app = GameApp::instance())
        app->fadeOutBlack(1, kFadeOutFrames);
}

void LGameMode_title::prepareFreshPlay()
{
    // Every time-attack course open and marked new, as for a first play.
    for (const int32_t id : TovQuestTable::questIds()) {
        // The flag number is the quest id plus 40, so id 3 uses flag 43. The top menu tests the
        // same numbers to find an open course.
        SystemSaveData::setFlag(id + kTimeAttackFlagBase, true);
        SystemSaveData::setFlagNew(id + kTimeAttackFlagBase, true);
    }
    SystemSaveData::setLastChosenQuest(LSubMode_questList::kTimeAttackList, 0);
    if (LGameData* data = LGameData::instance()) {
        data->bestClearTimes.fill(LGameData::kNoRecordTime);
        data->questCounter = kFirstCharacter;
    }
}

void LGameMode_title::stepComingIn(bool entering)
{
    LGameData* data = LGameData::instance();
    if (entering) {
        // Starting at 127 makes the next run reach 128, which starts the loop animation, and the
        // run after that moves on to kPressStart. Without a request the counter needs 128 runs to
        // get there.
        m_attract = data && data->isStartRequested() ? kStartRequestedCounter : 0;
        return;
    }
    ++m_attract;
    const GameApp* app = GameApp::instance();
    if (data && app && app->isCreditScreen() && RInputUtil::isTriggered(0, kButtonStart)) {
        data->setStartRequested(true);
        // Read back because only a request that was accepted may cut the intro short. The counter
        // then equals kLoopFrame and the loop starts on this same run.
        if (data->isStartRequested())
            m_attract = kLoopFrame;
    }
    if (m_attract == kLoopFrame)
        m_title->play(kLoopAnime, kPlayLoop);
    if (m_attract > kLoopFrame) {
        // Zeroed here because kPressStart counts its idle time in the same variable and doesn't
        // reset it on entry.
        m_attract = 0;
        m_steps.change(kPressStart);
    }
}

void LGameMode_title::stepPressStart(bool entering)
{
    if (entering) {
        m_hold = 0;
        return;
    }
    if (LGameData* data = LGameData::instance())
        data->setStartRequested(false);
    if (m_attract < kAttractFrames)
        ++m_attract;
    // Tested before the buttons, so on the 1800th run the attract exit wins over a Start press.
    if (m_attract >= kAttractFrames) {
        m_steps.change(kAttract);
        return;
    }
    for (int32_t player = 0; player < kPlayers; ++player) {
        if (RInputUtil::isTriggered(player, kButtonStart)) {
            GameSound::playSe(kSeEnter, false);
            SystemSaveData::clearQuestCounts();
            m_steps.change(kStart);
            return;
        }
    }
    bool held = false;
    // The count is shared, not kept per player: any held button keeps it going, and one run with
    // nobody holding sets it back to 0.
    for (int32_t player = 0; player < kPlayers; ++player)
        held = held || RInputUtil::isHeld(player, kPanelButton1);
    m_hold = held ? m_hold + 1 : 0;
    const GameCardScreens* cards = GameCardScreensSlot::get();
    // The count isn't capped, so a hold already past 60 takes effect as soon as the card service
    // is available.
    if (m_hold >= kHoldFrames && cards && cards->isCardServiceAvailable())
        m_steps.change(kAccessCode);
}

int32_t LGameMode_title::runStep(bool entering)
{
    switch (m_steps.step()) {
    case kFadeIn:
        if (entering) {
            m_title->play(kIntroAnime, kPlayOnce);
            if (GameApp* app = GameApp::instance())
                app->fadeIn(0, kFadeInFrames);
        } else {
            const LGameData* data = LGameData::instance();
            // A pending start request skips the wait for the fade.
            if (!isFading() || (data && data->isStartRequested()))
                m_steps.change(kComingIn);
        }
        break;
    case kComingIn:
        stepComingIn(entering);
        break;
    case kPressStart:
        stepPressStart(entering);
        break;
    case kAttract:
    case kStart:
    case kAccessCode:
        if (entering) {
            leaveToBlack();
        } else if (!isFading()) {
            if (m_steps.step() == kAttract) {
                // The boot logo is requested from a step of its own, one run after the fade is
                // seen to be over.
                m_steps.change(kBootLogo);
                break;
            }
            if (m_steps.step() == kStart) {
                // Done only on the Start route, after the fade and before the card reader is
                // requested.
                prepareFreshPlay();
                requestMode(kGameModeCardReader);
            } else {
                requestMode(kGameModeCardAccessCodeConfirm);
            }
            return 1;
        }
        break;
    case kBootLogo:
        requestMode(kGameModeBootLogo);
        return 1;
    default:
        break;
    }
    return 0;
}

int32_t LGameMode_title::update()
{
    if (exitRequested)
        return 1;
    if (m_broken) {
        requestMode(kGameModeBootLogo);
        return 1;
    }
    return runStep(m_steps.takeEntry());
}
