#include "game/debug/LGameMode_test_opx3_ranking.h"

#include "arcade/Opx3ApiManager.h"
#include "arcade/PyneManager.h"
#include "game/app/GameApp.h"
#include "game/app/LGameData.h"
#include "game/screens/LSubMode_dialog.h"

#include <array>
#include <vector>

namespace {

// The card manager's slot that carries ranking-list requests.
constexpr int32_t kRankingSlot = 2;

constexpr std::array<std::u16string_view, 7> kStepNames{
    u"STEP_FADEIN", u"STEP_USE_PROC_SELECT", u"STEP_RANKDATA_ALL_DOWNLOAD", u"???",
    u"STEP_CANCEL", u"STEP_FADEOUT",         u"STEP_END"};

}

void LGameMode_test_opx3_ranking::enter()
{
    m_layers.build(u"<Pyneカード：ランキングテスト>", true, CardTestLayers::kCentreX, 240.0f, true);
    m_layers.detail()->setPosition(0.0f, 540.0f);
    m_steps.change(kFadeIn);
    m_shownStep = -1;
    m_timer = kTimerFrames;
    m_wait = 0;
    m_listener.result = -1;
    m_done = false;
    m_category = 0;
    m_quest = 0;
    if (GameApp* app = GameApp::instance())
        app->fadeOut(1, 0.0f, 0.0f, 0.0f, 1.0f, 0);
}

void LGameMode_test_opx3_ranking::exit()
{
    m_layers.release();
}

int32_t LGameMode_test_opx3_ranking::update()
{
    if (exitRequested)
        return 1;
    if (m_timer >= 0)
        --m_timer;
    m_layers.showTime(m_timer);
    if (m_wait > 0) {
        --m_wait;
        return 0;
    }
    const int32_t finished = runStep(m_steps.takeEntry());
    if (m_steps.step() != m_shownStep) {
        m_shownStep = m_steps.step();
        m_layers.showStep(size_t(m_shownStep) < kStepNames.size() ? kStepNames[size_t(m_shownStep)] : u"???");
    }
    return finished;
}

int32_t LGameMode_test_opx3_ranking::runStep(bool entering)
{
    GameApp* app = GameApp::instance();
    switch (m_steps.step()) {
    case kFadeIn:
        if (entering) {
            if (app)
                app->fadeIn(1, 30);
        } else if (!app || !app->isFading(0)) {
            m_steps.change(kUseProcSelect);
        }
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
            if (app)
                app->fadeOutBlack(1, 10);
        } else if (!app || !app->isFading(0)) {
            m_steps.change(kEnd);
        }
        break;
    case kEnd:
        if (app)
            app->requestChangeMode(app->modes().previousId());
        return 1;
    default:
        break;
    }
    return 0;
}

void LGameMode_test_opx3_ranking::stepUseProcSelect(bool entering)
{
    if (entering) {
        m_listener.result = -1;
        LSubMode_dialog::openButtons(&m_listener, LSubMode_dialog::kNotice, u"動作選択", 0,
                                     u"ランキングデータのALLダウンロード", u"ランキングボードidの確認（ログ出力）",
                                     u"終わる");
        return;
    }
    if (m_listener.result == 0)
        m_steps.change(kRankDataAllDownload);
    else if (m_listener.result == 1)
        m_steps.change(kBoardIdCheck);
    else
        m_steps.change(kFadeOut);
}

void LGameMode_test_opx3_ranking::stepDownload(bool entering)
{
    if (entering) {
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
    if (pyne.slot(kRankingSlot).isBusy())
        return;
    // The answer to the last batch, before the next is asked for.
    if (m_category != 0 || m_quest != 0) {
        if (LGameData* data = LGameData::instance())
            data->parseRankingRecords(pyne.getRankings());
    }
    if (m_done) {
        m_layers.hideMessage();
        m_steps.change(kUseProcSelect);
        return;
    }
    std::vector<int32_t> batch;
    while (int32_t(batch.size()) < kBatchSize) {
        batch.push_back(m_category * kQuestsPerCategory + m_quest + 1);
        if (++m_quest == kQuestsPerCategory) {
            m_quest = 0;
            ++m_category;
        }
        if (m_category >= kCategories) {
            m_done = true;
            break;
        }
    }
    pyne.requestRankings(batch);
}
