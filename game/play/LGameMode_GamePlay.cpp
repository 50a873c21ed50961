/*
 * Prepares a field when the mode is entered, takes it down when it is left, and answers the
 * requests that reach the mode through the play data. enter copies the field and entry numbers
 * from LGameData, resets the counters, freezes play and starts the music. It loads no world: it
 * sets m_loadStage to 0, and later updates do the loading in steps. exit drops the heroine, the
 * creatures, the gimmicks and then the world they were set up with.
 */
#include "game/play/LGameMode_GamePlay.h"

#include "engine/core/RVector3.h"
#include "engine/fs/RResourceUtil.h"
#include "game/app/GameApp.h"
#include "game/app/GameCardService.h"
#include "game/app/GameSound.h"
#include "game/app/LGameData.h"
#include "game/app/TovPlayTables.h"
#include "game/play/TovMathUtil.h"

namespace {

constexpr int32_t kMusicStopMs = 30;
constexpr int32_t kGaugeX = 16;
constexpr int32_t kGaugeY = 64;
constexpr int32_t kGaugePriority = 10;
constexpr float kGaugeBackShade = 128.0f / 255.0f;

LGameMode* createGamePlay()
{
    return new LGameMode_GamePlay();
}

RWorldNode* playWorld()
{
    return GameApp::instance() ? GameApp::world() : nullptr;
}

EffectLoader* playEffects()
{
    GameApp* app = GameApp::instance();
    return app ? app->effectLoader() : nullptr;
}

// The music of the quest's entry for this field, which may also move the
// play to another field; a field beyond the 32 entries has none and plays
// field 0.
uint32_t questFieldMusic(const TovQuestInfo& row, uint16_t& field)
{
    if (field >= row.areas.size()) {
        field = 0;
        return 0;
    }
    const TovQuestArea& area = row.areas[field];
    field = area.fieldId;
    return area.musicId;
}

}

void LGameMode_GamePlay::install()
{
    LGameMode::registerCreator(kModeId, createGamePlay);
}

LGameMode_GamePlay::LGameMode_GamePlay() : m_world(playWorld(), playEffects())
{
}

LGameMode_GamePlay::~LGameMode_GamePlay()
{
    LGameData* data = LGameData::instance();
    // The link is cleared only while it still names this instance, so another mode that has
    // registered itself in loadStep keeps its entry.
    if (data && data->gamePlay == this)
        data->gamePlay = nullptr;
}

TovPlayContext LGameMode_GamePlay::context()
{
    return {&m_world, this, &m_player, &m_enemies, &m_gimmicks};
}

void LGameMode_GamePlay::enter()
{
    LGameData* data = LGameData::instance();
    GameApp* app = GameApp::instance();
    m_state = kStateStart;
    if (data) {
        m_fieldNumber = uint16_t(data->fieldNumber);
        m_entryNumber = uint16_t(data->entryNumber);
    }
    m_endingCountdown = 0;
    m_reapplyBuff = 0;
    m_endingKind = 0;
    m_playFlags = 0;
    // placeCampFire skips a point equal to the last one it used; this start value makes the
    // field's first valid point count as new.
    m_lastCampFireX = m_lastCampFireY = -99999.0f;
    TovMathUtil::seedPlayRandom();
    if (app)
        app->fadeOut(1, 0.0f, 0.0f, 0.0f, 1.0f, 0);
    m_playFlags |= kPlayFrozen;
    // The request flag must be read here, since finishLoad clears it. Set, it gives 45 steps until
    // the controls answer; otherwise the wait is 120.
    m_startCountdown = data && data->fieldChangeRequested ? kStartCountdownAfterExit : kStartCountdown;

    uint32_t music = 0;
    const TovQuestInfo* row = data && data->questRunning ? data->questRow() : nullptr;
    // On a quest arrival the field number is first an index into the quest's areas: with 3,
    // areas[3] supplies the music and its fieldId replaces m_fieldNumber. The flag is spent here,
    // so the next entry is not redirected unless it is set again.
    if (row && data->arrivalFlag) {
        music = questFieldMusic(*row, m_fieldNumber);
        data->arrivalFlag = 0;
        m_reapplyBuff = 1;
    }
    // Stored after the quest may have changed the field, because placeCampFire compares this id
    // with the restart record's area.
    if (data)
        data->areaId = m_fieldNumber;
    m_loadStage = 0;
    GameSound::playBgm(int32_t(music), 0, true);
    if (data)
        data->resetGuideBar();
    if (GameCardService* card = GameCardServiceSlot::get(); card && card->isOnlinePlay())
        card->requestHeartbeat();
    if (app)
        app->showLoadingIcon(1);
    if (data)
        data->gamePlayState = m_startCountdown;
    m_holdCounter = 0;
    m_holdArmed = 0;

    const rs_ptr<RTexture> texture = RResourceUtil::loadTexture(RResourceUtil::kSpecPrefix, u"/spec_win/ui/restart.rtex");
    // Both layers share one texture and position. Layer 0 is shaded below as the backing, and
    // layer 1 is the bar that updateRestartGauge colours and widens.
    for (rs_ptr<LImageLayer>& layer : m_restartGauge) {
        layer = new LImageLayer(0, kGaugePriority, texture);
        layer->setPosition(float(kGaugeX), float(kGaugeY));
        layer->setVisible(false);
    }
    m_restartGauge[0]->setSubColorRGBA(kGaugeBackShade, kGaugeBackShade, kGaugeBackShade, 1.0f);
}

void LGameMode_GamePlay::exit()
{
    LGameData* data = LGameData::instance();
    if (data && data->gamePlay == this)
        data->gamePlay = nullptr;
    m_player.releaseModels();
    // The creatures' stars live in the world's effect pools.
    m_enemies.clear();
    m_gimmicks.releaseAll();
    m_world.clear();
    GameSound::stopBgm(kMusicStopMs);
}

void LGameMode_GamePlay::suspend()
{
    GameSound::pauseSe(true);
}

void LGameMode_GamePlay::resume()
{
    GameSound::pauseSe(false);
}

void LGameMode_GamePlay::clearPlayerTimers()
{
    m_player.clearTimers();
}

void LGameMode_GamePlay::setPlayerTimer(int32_t timer, int32_t value)
{
    m_player.setTimer(timer, value);
}

void LGameMode_GamePlay::updateHud()
{
    LGameData* data = LGameData::instance();
    if (!data)
        return;
    buildHud(*data);
    m_hud.update(*data, m_world.effects(), m_player);
    // Comes after the HUD's update, so this layer ends hidden whatever visibility the update gave
    // it.
    m_hud.animeLayer(0)->setVisible(false);
    m_hud.updateQuestWindow(true, *data);
}

void LGameMode_GamePlay::buildHud(LGameData& data)
{
    if (!m_hud.built())
        m_hud.build(data);
}

std::vector<int16_t> LGameMode_GamePlay::factoryValues(std::u16string_view) const
{
    return {};
}

void LGameMode_GamePlay::prepareDraw()
{
    m_player.draw();
    m_enemies.draw();
}
