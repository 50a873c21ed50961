#pragma once

#include "game/debug/LCardTestMode.h"

#include <cstdint>

// Downloads every ranking board, ten a request, and hands each answer to
// the play data; each step's name is shown as it is reached.
class LGameMode_test_opx3_ranking final : public LCardTestMode {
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

private:
    int32_t runStep(bool entering) override;
    void stepUseProcSelect(bool entering);
    void stepDownload(bool entering);

    bool m_done = false;
    int32_t m_category = 0;
    int32_t m_quest = 0;
};
