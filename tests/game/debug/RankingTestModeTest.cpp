/*
 * Runs the ranking test mode against the test's game server and looks at both sides: the requests
 * that arrive and the scores that end up in the play data. The mode is steered through its
 * dialogs, and each test waits for a named step before it counts frames or requests.
 */
#include "game/debug/DebugModeIds.h"
#include "game/debug/LGameMode_test_opx3_ranking.h"
#include "tests/game/debug/CardTestModeFixture.h"

#include <string>
#include <vector>

namespace {

using Mode = LGameMode_test_opx3_ranking;

class RankingTestModeTest : public qx::test::CardTestModeFixture<Mode> {};

TEST_F(RankingTestModeTest, TheDownloadAsksForEveryBoardTenAtATimeAndParsesEachAnswer)
{
    m_server->setRanking(1, R"([{"user_id":1,"score":111}])");
    // Scores are set for the first and the last board, the two ends of the download.
    m_server->setRanking(240, R"([{"user_id":2,"score":240240}])");
    open(kGameModeTestOpx3Ranking);
    EXPECT_EQ(mode()->layers().title()->text(), u"<Pyneカード：ランキングテスト>");
    ASSERT_EQ(nextDialog(), u"動作選択");
    answerYes();
    ASSERT_TRUE(framesUntil(Mode::kRankDataAllDownload));
    gameFrame();
    EXPECT_EQ(mode()->layers().step()->text(), u"step : STEP_RANKDATA_ALL_DOWNLOAD");
    ASSERT_EQ(nextDialog(), u"動作選択");

    const std::vector<qx::test::GameServerRequest> batches = requests("/api/ranking/list");
    ASSERT_EQ(batches.size(), 24u);
    std::vector<int32_t> ids;
    for (const qx::test::GameServerRequest& batch : batches) {
        const RJsonValue asked = parseJson(batch.json).get(u"rankings");
        EXPECT_EQ(asked.count(), 10);
        // Ids are gathered in the order of arrival, so the loop below proves the order as well as
        // the full range: 24 requests of 10 give 1 to 240.
        for (int32_t i = 0; i < asked.count(); ++i)
            ids.push_back(asked.at(i).get(u"ranking_id").toInt());
    }
    ASSERT_EQ(ids.size(), 240u);
    for (int32_t i = 0; i < 240; ++i)
        ASSERT_EQ(ids[size_t(i)], i + 1);
    // Each batch replaces the last answer: the first board is kept only when
    // its answer was read before the next request.
    EXPECT_EQ(bench->playData.rankingScores[0], 111);
    // Board n is stored at index n - 1.
    EXPECT_EQ(bench->playData.rankingScores[239], 240240);
}

TEST_F(RankingTestModeTest, TheBoardIdChoiceReturnsToTheChoiceOnTheNextUpdate)
{
    open(kGameModeTestOpx3Ranking);
    ASSERT_EQ(nextDialog(), u"動作選択");
    choose(1);
    ASSERT_TRUE(framesUntil(Mode::kBoardIdCheck, 5));
    gameFrame();
    EXPECT_EQ(step(), Mode::kBoardIdCheck) << "its first update";
    gameFrame();
    EXPECT_EQ(step(), Mode::kUseProcSelect) << "the update after";
    EXPECT_EQ(nextDialog(5), u"動作選択");
    // This path goes back to the choice without asking the server for a ranking.
    EXPECT_TRUE(requests("/api/ranking/list").empty());
}

}
