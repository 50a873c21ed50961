/*
 * Ends quests during online play, by giving up from the pause menu or by clearing them, and checks
 * the user save that goes to the game server. The fixture runs two sides together: the platform
 * manager with its loopback server, and the bench that holds the game's modes. quest() prepares
 * the running quest, giveUp() or clearQuest() ends it, and the tests then look at the logged
 * requests, the failure notice and the next mode. A server fault has to be queued before the quest
 * ends, as the save goes out on the way.
 */
#include "game/app/SystemSaveData.h"
#include "game/app/TovPlayTables.h"
#include "game/screens/LGameMode_gameOver.h"
#include "game/screens/LGameMode_result.h"
#include "game/screens/LSubMode_dialog.h"
#include "game/screens/LSubMode_pause_top.h"

#include "tests/support/EndingFixture.h"
#include "tests/support/TitleFixture.h"
#include "tests/support/TopMenuFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

using qx::test::DataTree;
using qx::test::EndingBench;
using qx::test::EndingTree;
using qx::test::GameServerFault;
using qx::test::GameServerUser;
using qx::test::StandInPlay;
using qx::test::TopMenuFixture;

constexpr const char* kSavePath = "/api/user/save";
constexpr uint32_t kA = 0x1;
constexpr uint32_t kUp = 0x2000;
constexpr uint32_t kLeft = 0x8000;
constexpr int32_t kUser = 1201;
constexpr int32_t kNoticeFrames = 600;
constexpr GameModeId kGameOver = 12;
constexpr GameModeId kTopMenu = 3;

// The end of an attempt during online play: the simulated cabinet, the
// loopback game server and the platform manager under the screens.
class EndingOnlineTest : public qx::test::PlatformFixture {
protected:
    void SetUp() override
    {
        QX_REQUIRE_GL_CONTEXT();
        PlatformFixture::SetUp();
        tree.open();
        // The data files must be in place before the bench is built on the same folder.
        EndingTree::write(tree.root());
        SystemSaveData::reset();
        ending = std::make_unique<EndingBench>(tree.root());
        LGameMode_result::install();
        makeManager();
        // The user can be put online only once the manager has reached the server, so the order
        // from here on matters.
        ASSERT_TRUE(frameUntil([&] { return pyne().isServerReached(); }));
        GameServerUser user;
        user.name = "Estelle";
        m_server->setUser(kUser, user);
        beginOnline(kUser);
    }
    void TearDown() override
    {
        // The bench goes first, while the platform and its data folder still exist. The reset does
        // nothing if SetUp ended before making it.
        ending.reset();
        PlatformFixture::TearDown();
        tree.close();
        SystemSaveData::reset();
    }

    LGameData& data() { return ending->bench.playData; }
    void gameFrame(uint32_t buttons = 0)
    {
        // The platform advances before the screens, so a server answer taken in this frame can be
        // seen by the mode in the same frame.
        frame();
        ending->frame(buttons);
    }
    // Frames until the condition holds, a millisecond apart so that the
    // server's answers arrive in wall-clock time; false after the limit.
    template <class Condition>
    bool gameUntil(Condition condition, int32_t limit = 20000)
    {
        // The condition is tested before each frame, so one that already holds costs no frame. It
        // is evaluated again for the result and must therefore have no side effects.
        for (int32_t i = 0; i < limit && !condition(); ++i) {
            gameFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }
    LSubMode_dialog* dialog() { return ending->top<LSubMode_dialog>(); }
    void answerYes()
    {
        // The dialog takes the choice only in its choosing step with the wait run down. Left then
        // moves to Yes and A confirms, and the empty frames between release the buttons so that
        // the next press counts as new.
        ASSERT_TRUE(gameUntil(
            [&] { return dialog() && dialog()->step == LSubMode_dialog::kChoosing && dialog()->wait == 0; }));
        gameFrame(kLeft);
        gameFrame();
        gameFrame(kA);
        gameFrame();
    }
    int32_t quest(uint8_t kind, int32_t character, bool listed = true)
    {
        int32_t id = TovQuestTable::questIds()[0];
        // For an unlisted quest, takes a row number that the table does not know as a quest id.
        // The loop does not stop at the first, so the last such row wins.
        for (int32_t row = 0; !listed && row < TovQuestTable::kRowCount; ++row) {
            if (TovQuestTable::indexOfQuestId(row) < 0)
                id = row;
        }
        quests.addQuest(id, kind);
        data().questIndex = id;
        data().questRunning = 1;
        // The running quest's character is kept in questCounter, which is where the cases'
        // character number goes.
        data().questCounter = character;
        return id;
    }
    // Gives the quest up from the pause menu.
    void giveUp()
    {
        StandInPlay::s_menu = StandInPlay::Menu::Pause;
        ending->bench.app.requestChangeMode(6);
        auto menu = [&] { return ending->top<LSubMode_pause_top>(); };
        ASSERT_TRUE(gameUntil([&] { return menu() && menu()->step == 100; }));
        gameFrame(kUp);
        gameFrame();
        gameFrame(kA);
        gameFrame();
        answerYes();
    }
    // The rankings member of the last save on the server; Null without.
    RJsonValue lastRankings()
    {
        const auto logged = requests(kSavePath);
        if (logged.empty())
            return {};
        bool found = false;
        // The flag tells a save without the member from one that has it; the first gives Null,
        // which the tests compare with.
        const RJsonValue rankings = parseJson(logged.back().json).find(u"rankings", found);
        return found ? rankings : RJsonValue();
    }
    // A clear of the result mode with this play time; the mode reaches its
    // close step.
    void clearQuest(int32_t clock)
    {
        data().questClock = clock;
        // The play data lives on through the rounds of a test, so a time from an earlier round is
        // wiped before the same 4567 is cleared again.
        data().bestClearTimes.fill(LGameData::kNoRecordTime);
        ending->bench.app.requestChangeMode(LGameMode_result::kModeId);
        // By step 200 the upload has been answered, so callers can look at the request log or the
        // failure notice right away.
        ASSERT_TRUE(gameUntil([&] {
            const auto* mode = ending->current<LGameMode_result>();
            return mode && mode->step() == 200;
        }));
    }

    DataTree tree;
    TopMenuFixture quests;
    std::unique_ptr<EndingBench> ending;
};

TEST_F(EndingOnlineTest, GivingUpSendsTheUserSaveAndGoesToGameOver)
{
    quest(1, 1);
    const size_t before = requests(kSavePath).size();
    giveUp();
    ASSERT_TRUE(gameUntil([&] { return ending->nextId() == kGameOver; }));
    // Exactly one save may go out for the quest given up.
    EXPECT_EQ(requests(kSavePath).size(), before + 1);
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(EndingOnlineTest, AFailedGiveUpUploadShowsTheNoticeAndGameOverStillFollows)
{
    quest(1, 1);
    m_server->queueFault(kSavePath, GameServerFault::httpStatus(500));
    giveUp();
    ASSERT_TRUE(gameUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->messageText->text(), u"データアップロードに失敗しました");
    EXPECT_EQ(dialog()->frameLimit, kNoticeFrames);
    // While the notice is up no mode may be requested yet. Game over must come within the notice's
    // 600 frames and 100 more for closing.
    EXPECT_EQ(ending->nextId(), kGameModeNone) << "game over follows the notice";
    ASSERT_TRUE(gameUntil([&] { return ending->nextId() == kGameOver; }, kNoticeFrames + 100));
    EXPECT_TRUE(ending->bench.app.capture().isCapturing(3)) << "the mosaic transition";
    EXPECT_FALSE(pyne().slot(0).failed) << "the slot is cleared";
}

TEST_F(EndingOnlineTest, TheResultRanksTheListedQuestOfACharacterInTheNextSave)
{
    struct Case {
        int32_t character;
        int32_t rankingId;
    };
    // Both cases use the first listed quest. The ids 1 and 161 fit 80 ids per character: (3 - 1) *
    // 80 + 1 = 161.
    for (const Case c : {Case{1, 1}, Case{3, 161}}) {
        SCOPED_TRACE(c.character);
        quest(2, c.character);
        clearQuest(4567);
        const RJsonValue rankings = lastRankings();
        ASSERT_EQ(rankings.count(), 1);
        const RJsonValue record = rankings.at(0);
        EXPECT_EQ(record.get(u"ranking_id").toInt(), c.rankingId);
        EXPECT_EQ(record.get(u"score").toInt(), 4567);
        // Characters count from 1 in the play data and from 0 in the record.
        EXPECT_EQ(record.get(u"filter1").toInt(), c.character - 1);
        EXPECT_EQ(record.get(u"filter2").toInt(), 0);
        EXPECT_EQ(record.get(u"optional_data").toString(), LGameData::formatFrameTime(4567));
        // A closes the result, and the round ends once the top menu is requested, so the next one
        // starts from a finished result.
        gameFrame(kA);
        ASSERT_TRUE(gameUntil([&] { return ending->nextId() == kTopMenu; }));
    }
}

TEST_F(EndingOnlineTest, AStoryQuestAndCharacterZeroAddNoRankingRecord)
{
    struct Case {
        bool listed;
        int32_t character;
    };
    // One condition fails per case: first the quest is not in the table, then the quest is listed
    // but the character is 0.
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        SCOPED_TRACE(c.character);
        const size_t before = requests(kSavePath).size();
        quest(c.listed ? 2 : 1, c.character, c.listed);
        clearQuest(4567);
        EXPECT_EQ(requests(kSavePath).size(), before + 1) << "the save still goes out";
        EXPECT_EQ(lastRankings().type(), RJsonValue::Null);
        gameFrame(kA);
        ASSERT_TRUE(gameUntil([&] { return ending->nextId() == kTopMenu; }));
    }
}

TEST_F(EndingOnlineTest, AFailedResultUploadShowsTheNotice)
{
    quest(2, 1);
    m_server->queueFault(kSavePath, GameServerFault::httpStatus(500));
    clearQuest(4567);
    // clearQuest() has returned in the close step, and the notice must already be open there.
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->messageText->text(), u"データアップロードに失敗しました");
    EXPECT_EQ(dialog()->frameLimit, kNoticeFrames);
}

}
