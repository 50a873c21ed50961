/*
 * Loads the field in stages and then runs the fixed step of play. loadStep does one stage per call
 * and answers 0 until the last is reached, so the caller repeats it on every update. updatePlay
 * moves the heroine before the enemies, gimmicks, camera and world, then handles the countdowns
 * and any requested exit. It reports an ending or an exit by changing m_state, which its callers
 * have to check afterwards.
 */
#include "game/play/LGameMode_GamePlay.h"

#include <algorithm>

#include "engine/scene/RLightEnvironment.h"
#include "game/app/GameApp.h"
#include "game/app/GameSound.h"
#include "game/app/LGameData.h"

namespace {

constexpr uint16_t kEndingDeathSteps = 60;
constexpr uint16_t kEndingDoorSteps = 180;
constexpr int32_t kDeathMusicFadeMs = 1000;

// kLoadCampValues has no case of its own and passes through the default branch, so five calls lead
// from stage 4 to kLoadHud at 9.
enum LoadStage : int32_t {
    kLoadWorld = 0,
    kLoadGimmicks = 1,
    kLoadEnemies = 2,
    kLoadHeroine = 3,
    kLoadCampValues = 4,
    kLoadHud = 9,
    kLoadFinished = 10,
};

}

int32_t LGameMode_GamePlay::loadStep()
{
    LGameData* data = LGameData::instance();
    // Registered from the first load call on, so requests made through the play data reach this
    // instance while it is still loading.
    if (data)
        data->gamePlay = this;
    RLightEnvironment::getInstance().secondDirection = RVector3{0.0f, 0.5f, -0.5f};
    switch (m_loadStage) {
    case kLoadWorld: {
        // An answer of 0 keeps the stage, and setup is called again on the next update. Failure is
        // tested first so that it is not taken for a finished setup.
        const int32_t answer = m_world.setup(m_fieldNumber);
        if (answer == CTovFieldWorld::kSetupFailed)
            failLoad();
        else if (answer != 0)
            m_loadStage = kLoadGimmicks;
        return 0;
    }
    case kLoadGimmicks:
        if (m_gimmicks.load(context()))
            ++m_loadStage;
        return 0;
    case kLoadEnemies:
        if (m_enemies.load(context()))
            m_loadStage = kLoadHeroine;
        return 0;
    case kLoadHeroine:
        if (m_player.setup(context(), m_entryNumber))
            m_loadStage = kLoadCampValues;
        return 0;
    case kLoadHud:
        if (LGameData* data = LGameData::instance())
            buildHud(*data);
        ++m_loadStage;
        return 0;
    case kLoadFinished:
    case kLoadDone:
        m_loadStage = kLoadDone;
        return 1;
    default:
        // The camp values go to the field's pop-up factories, stages 5 to 8
        // have no work.
        ++m_loadStage;
        return 0;
    }
}

void LGameMode_GamePlay::failLoad()
{
    // Set before the app is looked up, so finishLoad reports the mode as finished even when there
    // is no app to show the error.
    m_state = kStateFinished;
    GameApp* app = GameApp::instance();
    if (!app)
        return;
    app->showError(u"GamePlay", u"The field cannot be loaded.");
    app->requestChangeMode(kModeTopMenu);
}

int32_t LGameMode_GamePlay::updatePlay()
{
    LGameData* data = LGameData::instance();
    updateHud();
    if (data)
        data->gamePlayState = m_startCountdown;

    // During either countdown the heroine is still updated, but with no control bits. With a start
    // value of 45, the first input is read on the 46th step, because the countdown drops below
    // this line.
    const uint16_t bits = m_endingCountdown == 0 && m_startCountdown == 0 ? m_player.updateControls() : 0;
    m_player.update(bits);
    m_enemies.update();
    m_gimmicks.updateAll();

    if (m_startCountdown && --m_startCountdown == 0)
        m_playFlags &= uint16_t(~kPlayFrozen);

    // The first ending to begin is kept until it runs out, and death wins over a door reached in
    // the same step.
    if (m_endingCountdown == 0) {
        if (m_player.state & CTovPlayer::kDying) {
            m_playFlags |= kPlayFrozen;
            m_endingCountdown = kEndingDeathSteps;
            m_endingKind = kEndingDeath;
            GameSound::setBgmVolumeScale(kDeathMusicFadeMs, 0.0f);
        } else if (m_player.state & CTovPlayer::kDoor) {
            m_playFlags |= kPlayFrozen;
            m_endingCountdown = kEndingDoorSteps;
            m_endingKind = kEndingDoor;
        }
    }

    if (GameCamera* camera = m_world.camera())
        camera->follow(RVector3{m_player.x, m_player.y, 0.0f}, m_player.state, &m_world.hitMap());
    m_world.update();
    m_world.hitMap().commitSectionMotion();

    if (data && !(m_playFlags & kPlayFrozen) && data->questRunning)
        data->questClock = std::min(data->questClock + 1, LGameData::kQuestClockLimit);

    // The step that starts an ending already counts: 60 drops to 59 at once and the state changes
    // on the 60th step. The early return leaves a requested field change unhandled.
    if (m_endingCountdown && --m_endingCountdown == 0) {
        m_state = kStateRestartCamp;
        return 1;
    }
    placeCampFire();

    if (data && data->fieldChangeRequested) {
        // Goals not asked for count as reached, so outside a quest they
        // would drop every exit.
        const bool cleared = data->questRunning && data->isQuestCleared();
        // A dying heroine or a cleared quest cancels the exit. Both flags are dropped so that the
        // request does not come up again on the next step.
        if ((m_player.state & CTovPlayer::kDying) || cleared) {
            data->fieldChangeRequested = 0;
            data->arrivalFlag = 0;
        } else {
            m_state = kStateFieldExit;
        }
    }
    return 1;
}

void LGameMode_GamePlay::placeCampFire()
{
    const LGameData* data = LGameData::instance();
    GamePlay::TovCampFire* fire = m_world.campFire();
    if (!data || !fire || !data->questRunning)
        return;
    const LGameRecord& point = data->restartRecord;
    if (!point.valid || point.area != data->areaId)
        return;
    // An unchanged point returns here, which spares the search through the camp points on every
    // step.
    if (point.x == m_lastCampFireX && point.y == m_lastCampFireY)
        return;
    m_lastCampFireX = point.x;
    m_lastCampFireY = point.y;
    fire->update(point.x, point.y, 0.0f);
}
