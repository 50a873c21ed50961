/*
 * Offers a small menu and, from it, downloads the ranking boards in batches through one slot of
 * the card manager. stepDownload runs once per update as a loop spread over time: wait for the
 * slot, hand over the last answer, request the next ids. m_category and m_quest mark the next
 * board to ask for, and m_done marks that the last one has been requested.
 */
#include "game/debug/LGameMode_test_opx3_ranking.h"

#include "arcade/Opx3ApiManager.h"
#include "arcade/PyneManager.h"
#include "game/debug/CardTestSteps.h"
#include "game/app/LGameData.h"

#include <array>
#include <vector>

namespace {

// The card manager's slot that carries ranking-list requests.
constexpr int32_t kRankingSlot = 2;

// Indexed by Step, so the order must follow the enum.
constexpr std::array<std::u16string_view, 7> kStepNames{
    u"STEP_FADEIN", u"STEP_USE_PROC_SELECT", u"STEP_RANKDATA_ALL_DOWNLOAD", u"???",
    u"STEP_CANCEL", u"STEP_FADEOUT",         u"STEP_END"};

}

void LGameMode_test_opx3_ranking::enter()
{
    m_layers.build(u"<Pyneカード：ランキングテスト>", true, CardTestLayers::kCentreX, 240.0f, true);
    m_layers.detail()->setPosition(0.0f, 540.0f);
    m_done = false;
    m_category = 0;
    m_quest = 0;
    start(kTimerFrames, -1, kStepNames);
}

int32_t LGameMode_test_opx3_ranking::runStep(bool entering)
{
    switch (m_steps.step()) {
    case kFadeIn:
        cardtest::fadeIn(m_steps, entering, kUseProcSelect);
        break;
    case kUseProcSelect:
        stepUseProcSelect(entering);
        break;
    case kRankDataAllDownload:
        stepDownload(entering);
        break;
    case kBoardIdCheck:
        if (!entering)
            m_steps.change(kUseProcSelect);
        break;
    case kFadeOut:
        if (entering) {
            if (Opx3ApiManager* api = Opx3ApiManager::instance())
                api->endPlay();
        }
        cardtest::fadeOut(m_steps, entering, kEnd);
        break;
    case kEnd:
        return cardtest::end();
    default:
        break;
    }
    return 0;
}

void LGameMode_test_opx3_ranking::stepUseProcSelect(bool entering)
{
    if (entering) {
        openButtons(u"動作選択", u"ランキングデータのALLダウンロード", u"ランキングボードidの確認（ログ出力）", u"終わる");
        return;
    }
    changeByAnswer({kRankDataAllDownload, kBoardIdCheck}, kFadeOut);
}

void LGameMode_test_opx3_ranking::stepDownload(bool entering)
{
    if (entering) {
        // The cursor is reset on each entry, so choosing the download again starts from the first
        // board.
        m_done = false;
        m_category = 0;
        m_quest = 0;
        m_layers.showMessage(u"ランキングデータ\nダウンロード中・・・");
        return;
    }
    Opx3ApiManager* api = Opx3ApiManager::instance();
    if (!api) {
        m_layers.hideMessage();
        m_steps.change(kUseProcSelect);
        return;
    }
    arcade::PyneManager& pyne = api->cardManager();
    // One request is in flight at a time. The rankings are fetched only when the slot is free, and
    // so belong to the batch asked for last.
    if (pyne.slot(kRankingSlot).isBusy())
        return;
    // The answer to the last batch, before the next is asked for.
    if (m_category != 0 || m_quest != 0) {
        if (LGameData* data = LGameData::instance())
            data->parseRankingRecords(pyne.getRankings());
    }
    // Tested after the parsing above, because the final batch is still unanswered when m_done is
    // set. The cursor then stands at category 3, quest 0, so that answer is parsed too.
    if (m_done) {
        m_layers.hideMessage();
        m_steps.change(kUseProcSelect);
        return;
    }
    std::vector<int32_t> batch;
    while (int32_t(batch.size()) < kBatchSize) {
        // Board ids count from 1: category 0 covers 1 to 80, and category 1, quest 0 gives 81. The
        // last is 2 * 80 + 79 + 1 = 240, which makes 24 batches of ten.
        batch.push_back(m_category * kQuestsPerCategory + m_quest + 1);
        if (++m_quest == kQuestsPerCategory) {
            m_quest = 0;
            ++m_category;
        }
        // Stops ids beyond the last category. Should the batch size ever not divide the total, the
        // final batch would simply be shorter, never empty.
        if (m_category >= kCategories) {
            m_done = true;
            break;
        }
    }
    pyne.requestRankings(batch);
}
