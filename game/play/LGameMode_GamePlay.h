#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/rs_ptr.h"
#include "game/app/GamePlayLink.h"
#include "game/enemy/CTovEnemyManager.h"
#include "game/play/CTovFieldWorld.h"
#include "game/play/HudPanel.h"
#include "game/play/TovPlayContext.h"
#include "game/play/gimmick/CTovGimmickManager.h"
#include "game/play/heroine/CTovPlayer.h"
#include "layout/LDialogListener.h"
#include "layout/LGameMode.h"
#include "layout/LImageLayer.h"

// Game mode 6: plays one field. It loads the field world and the heroine in
// stages, runs one fixed step of play per update and ends the field through
// a restart, a field exit or the restart sub-mode after a death or a door.
// A new field is always a new instance: the mode stores the next field in
// the play data, requests mode 6 again and finishes.
class LGameMode_GamePlay final : public LGameMode, public GamePlayLink, public LDialogListener {
public:
    enum State : int32_t {
        kStateStart = 0,
        kStateLoad = 1,
        kStateOpen = 2,
        kStateUncover = 3,
        kStatePlay = 100,
        kStateAfterPause = 101,
        kStateCampDialog = 130,
        kStateCampResult = 135,
        kStateAfterCamp = 199,
        kStateRestartCamp = 200,
        kStateRestart = 300,
        kStateQuestRestart = 301,
        kStateRestartPoint = 302,
        kStateFinished = 309,
        kStateFieldExit = 500,
        kStateAfterExitEvent = 501,
        kStateLeaveField = 502,
    };
    static constexpr GameModeId kModeId = 6;
    static constexpr GameModeId kModeTopMenu = 3;
    static constexpr int32_t kLoadDone = 11;
    // After an exit or a restart the field opens sooner.
    static constexpr uint16_t kStartCountdown = 120;
    static constexpr uint16_t kStartCountdownAfterExit = 45;
    static constexpr uint16_t kPlayFrozen = 0x0001;
    static constexpr uint16_t kEndingDeath = 2;
    static constexpr uint16_t kEndingDoor = 3;
    static constexpr uint32_t kButtonA = 0x1;
    static constexpr uint32_t kButtonB = 0x80000000u;
    static constexpr uint32_t kButtonStart = 0x800;
    static constexpr uint32_t kButtonSelect = 0x1000;
    static constexpr int32_t kRestartHoldSteps = 30;

    static void install();

    LGameMode_GamePlay();
    ~LGameMode_GamePlay() override;
    LGameMode_GamePlay(const LGameMode_GamePlay&) = delete;
    LGameMode_GamePlay& operator=(const LGameMode_GamePlay&) = delete;

    void enter() override;
    void exit() override;
    void suspend() override;
    void resume() override;
    int32_t update() override;

    // 0 while loading, 1 once everything is loaded.
    int32_t loadStep();
    // One fixed step of play; always 1.
    int32_t updatePlay();
    void prepareDraw();

    // What the play data asks of the running mode.
    void clearPlayerTimers() override;
    void setPlayerTimer(int32_t timer, int32_t value) override;
    void updateHud() override;
    std::vector<int16_t> factoryValues(std::u16string_view name) const override;
    // The camp question's answer: yes is button 0.
    void onDialogResult(int32_t choice) override;

    int32_t state() const { return m_state; }
    int32_t loadStage() const { return m_loadStage; }
    uint16_t fieldNumber() const { return m_fieldNumber; }
    uint16_t startCountdown() const { return m_startCountdown; }
    uint16_t endingCountdown() const { return m_endingCountdown; }
    uint16_t endingKind() const { return m_endingKind; }
    uint16_t playFlags() const { return m_playFlags; }
    int16_t holdCounter() const { return m_holdCounter; }
    const rs_ptr<LImageLayer>& restartGauge(size_t i) const { return m_restartGauge[i]; }
    CTovPlayer& player() { return m_player; }
    CTovFieldWorld& world() { return m_world; }
    CTovEnemyManager& enemies() { return m_enemies; }
    CTovGimmickManager& gimmicks() { return m_gimmicks; }
    TovPlayContext context();
    const GamePlay::HudPanel& hud() const { return m_hud; }

private:
    // The answer of update in each state; every path that answers 0 after
    // the load draws first.
    int32_t updateState();
    int32_t updateOpen();
    int32_t updateInPlay();
    // The select hold that restarts the field; true when it fired.
    bool updateRestartGauge();
    void resetRestartHold();
    bool tryPause();
    int32_t startFieldExit();
    // Sets the first goal once every item the quest asks for is held.
    void updateItemGoal(LGameData& data);
    // The quest's part of a step in play: its goals and an armed camp.
    void updateQuestProgress(LGameData& data);
    // The camp's question, or its message when the heroine cannot pay.
    void openCampDialog();
    void applyCampResult();
    // After the transition: the quest again from its start field.
    int32_t restartQuest();
    int32_t leaveField();
    int32_t finishLoad();
    // A field that can never load ends in the top menu.
    void failLoad();
    void placeCampFire();
    // The HUD is built once, at its load stage or at its first update.
    void buildHud(LGameData& data);

    int32_t m_loadStage = 0;
    int32_t m_state = kStateStart;
    CTovPlayer m_player;
    CTovFieldWorld m_world;
    CTovEnemyManager m_enemies;
    CTovGimmickManager m_gimmicks;
    GamePlay::HudPanel m_hud;
    uint16_t m_fieldNumber = 0;
    uint16_t m_entryNumber = 0;
    uint16_t m_startCountdown = 0;
    uint16_t m_endingCountdown = 0;
    uint8_t m_reapplyBuff = 0;
    uint16_t m_endingKind = 0;
    uint16_t m_playFlags = 0;
    int16_t m_holdCounter = 0;
    uint8_t m_holdArmed = 0;
    uint8_t m_dialogAnswer = 0;
    std::array<rs_ptr<LImageLayer>, 2> m_restartGauge;
    float m_lastCampFireX = -99999.0f;
    float m_lastCampFireY = -99999.0f;
};
