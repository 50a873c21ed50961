#pragma once

#include "engine/core/rs_ptr.h"
#include "game/screens/LModeSteps.h"
#include "layout/LAnimeTextLayer.h"
#include "layout/LGameMode.h"
#include "layout/LImageLayer.h"
#include "layout/LSsLayer.h"
#include "layout/LTextLayer.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class LGameData;
class RTexture;
struct TovQuestInfo;

// Game mode 9: the book-keeping of a cleared quest (best time, rewards,
// ranking record, upload, save) and its results board, then the top menu.
class LGameMode_result final : public LGameMode {
public:
    static constexpr GameModeId kModeId = 9;
    static constexpr int32_t kMusicId = 13;
    static constexpr int32_t kBoardFrames = 100;
    static constexpr int32_t kMaxRewards = 16;

    static void install();
    // The ranking id of list position p for a character, or -1 when the
    // pair has none (p < 0, a character outside 1..3).
    static int32_t rankingId(int32_t character, int32_t position);

    void enter() override;
    int32_t update() override;

    int32_t step() const { return m_steps.step(); }
    bool newRecord() const { return m_newRecord; }
    int32_t bestTime() const { return m_bestTime; }
    const LTextLayer* bonusText() const { return m_bonusAmount.get(); }
    const std::vector<rs_ptr<LTextLayer>>& rewardRows() const { return m_rewardCounts; }

private:
    void makeBoard();
    void keepBestTime(LGameData& data, int32_t block, int32_t position);
    void makeCounts(int32_t record);
    void payRewards(LGameData& data, const TovQuestInfo& row);
    void addRanking(const LGameData& data, int32_t position) const;
    int32_t runStep(bool entering);
    void startBoard();
    void animateBoard();
    void showBoard(bool logoFade);

    LModeSteps m_steps;
    int32_t m_counter = 0;
    bool m_newRecord = false;
    bool m_logoShown = false;
    // Without the logo the result goes straight on to the top menu.
    bool m_broken = false;
    int32_t m_rewardCount = 0;
    int32_t m_bestTime = 0;
    std::array<rs_ptr<LSsLayer>, 4> m_board;
    rs_ptr<LAnimeTextLayer> m_clearTime;
    rs_ptr<LAnimeTextLayer> m_bestTimeText;
    rs_ptr<LImageLayer> m_background;
    rs_ptr<LImageLayer> m_logo;
    rs_ptr<LTextLayer> m_bonusLabel;
    rs_ptr<LTextLayer> m_bonusAmount;
    std::vector<rs_ptr<LTextLayer>> m_rewardNames;
    std::vector<rs_ptr<LTextLayer>> m_rewardCounts;
    std::array<rs_ptr<LTextLayer>, 3> m_counts;
    rs_ptr<RTexture> m_boardPicture;
};
