#pragma once

#include "game/debug/CardTestLayers.h"
#include "game/screens/LModeSteps.h"
#include "layout/LDialogListener.h"
#include "layout/LGameMode.h"

#include <cstdint>

// Downloads every ranking board, ten a request, and hands each answer to
// the play data; each step's name is shown as it is reached.
class LGameMode_test_opx3_ranking final : public LGameMode {
public:
    enum Step : int32_t {
        kFadeIn = 0,
        kUseProcSelect = 1,
        kRankDataAllDownload = 2,
        kBoardIdCheck = 3,
        kCancel = 4,
        kFadeOut = 5,
        kEnd = 6,
    };
    static constexpr int32_t kTimerFrames = 3600;
    static constexpr int32_t kCategories = 3;
    static constexpr int32_t kQuestsPerCategory = 80;
    static constexpr int32_t kBatchSize = 10;

    void enter() override;
    void exit() override;
    int32_t update() override;

    int32_t step() const { return m_steps.step(); }
    const CardTestLayers& layers() const { return m_layers; }

private:
    int32_t runStep(bool entering);
    void stepUseProcSelect(bool entering);
    void stepDownload(bool entering);

    LModeSteps m_steps;
    CardTestLayers m_layers;
    int32_t m_shownStep = -1;
    int32_t m_timer = kTimerFrames;
    int32_t m_wait = 0;
    DialogListnerWork m_listener;
    bool m_done = false;
    int32_t m_category = 0;
    int32_t m_quest = 0;
};
