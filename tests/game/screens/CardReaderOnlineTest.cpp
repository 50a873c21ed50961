/*
 * Plays the card reader mode from its start to the mode that follows, against a simulated card
 * reader, cabinet and game server. A test sets up the user, credit or server fault first, then
 * requests the mode, presents a card if it needs one, and advances frames until a given step
 * number is reached. From there it answers the questions and checks which mode comes next, along
 * with sounds, texts, server requests and play data. Step numbers carry the control flow: 1 waits
 * for a card, 2 reads it, 4 has the user loaded, 5 asks about playing without a card, 17 leads
 * back to the title and 18 begins the play.
 */
#include "game/screens/LGameMode_opx3_cardReader.h"

#include "game/app/SystemSaveData.h"
#include "game/app/SystemSaveDataLayout.h"
#include "game/screens/LSubMode_dialog.h"
#include "layout/LTextLayer.h"
#include "platform/arcade/ArcadeTestControl.h"
#include "tests/support/TitleFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace control = qx::arcadelib::testControl;
using qx::test::CardScreenFixture;
using qx::test::GameServerFault;
using Sounds = std::vector<int32_t>;

constexpr uint32_t kStart = 0x800;
constexpr GameModeId kGameModeTopMenu = 3;
constexpr int32_t kSePyneSuccess = 220;
constexpr int32_t kSePyneError = 221;

// The card reader on the full path, with its own view of the mode.
class CardReaderOnlineTest : public qx::test::CardScreenFixture {
protected:
    void SetUp() override
    {
        CardScreenFixture::SetUp();
        LGameMode_opx3_cardReader::install();
    }
    LGameMode_opx3_cardReader* reader() const
    {
        // The cast gives null once another mode is current, which step() turns into -1. Loops that
        // compare the step therefore also end when the mode is left.
        return dynamic_cast<LGameMode_opx3_cardReader*>(bench->app.modes().currentMode());
    }
    int32_t step() const override { return reader() ? reader()->step() : -1; }
};

TEST_F(CardReaderOnlineTest, MainRoadReadsTheCardStartsThePlayAndDownloadsTheRankings)
{
    // The name holds an HTML entity and a half-width percent sign. The first must come out decoded
    // and the second as its full-width form.
    setUser("A&amp;B%");
    // Ranking ids count from 1 and the score array from 0, so the score for id 81 is looked up at
    // index 80 at the end.
    m_server->setRanking(81, R"([{"user_id":1,"score":4321}])");
    control::setFreePlay(true);
    bench->app.requestChangeMode(kGameModeCardReader);
    presentCard();
    ASSERT_TRUE(framesUntil(2)) << "status 3: reading";
    ASSERT_TRUE(framesUntil(4)) << "status 4, then the user loaded";
    gameFrame();
    EXPECT_EQ(reader()->playerName(), u"A&B％");
    EXPECT_TRUE(reader()->nameLayer()->isVisible());
    EXPECT_EQ(bench->playData.bestClearTimes[0], 5000) << "the save read into the play data";
    EXPECT_EQ(bench->sounds(), Sounds{kSePyneSuccess});

    control::clearCallLog();
    // Loading the user has already made requests here, so the count is taken before the answer and
    // the check looks for exactly one more.
    const size_t loads = requests("/api/user/load").size();
    answerYes();
    // The call log keeps only the latest calls: read it as the play begins.
    ASSERT_TRUE(framesUntil(18));
    EXPECT_TRUE(called("Sequence_beginPlay({1, 111, 0}"));
    EXPECT_TRUE(called("Pyne_sendLog(7, 0, 1)"));
    EXPECT_EQ(leave(), kGameModeTopMenu);
    EXPECT_EQ(requests("/api/user/load").size(), loads + 1) << "Yes sends the game-start load";
    EXPECT_TRUE(LGameMode_opx3_cardReader::isPlayStarted());
    EXPECT_EQ(bench->playData.playTimer().remaining, 25260);

    const std::vector<qx::test::GameServerRequest> batches = requests("/api/ranking/list");
    // No batch may hold more than 10 ids, so 24 batches reach 240 ids only if each one is full.
    // The ids must also run from 1 to 240 without a gap or a repeat.
    ASSERT_EQ(batches.size(), 24u);
    std::vector<int32_t> ids;
    for (const qx::test::GameServerRequest& batch : batches) {
        const RJsonValue asked = parseJson(batch.json).get(u"rankings");
        EXPECT_LE(asked.count(), 10);
        for (int32_t i = 0; i < asked.count(); ++i)
            ids.push_back(asked.at(i).get(u"ranking_id").toInt());
    }
    ASSERT_EQ(ids.size(), 240u);
    for (int32_t i = 0; i < 240; ++i)
        ASSERT_EQ(ids[size_t(i)], i + 1);
    EXPECT_EQ(bench->playData.rankingScores[80], 4321);
}

TEST_F(CardReaderOnlineTest, TheSavedNameShowsDecodedOnceOrTheDefaultName)
{
    struct Case {
        const char* reply;
        std::u16string shown;
    };
    // The replies are raw JSON values, quotes included, pasted into the user object below. One
    // decoding turns &amp;lt; into &lt;, while a second would wrongly give a bare less-than sign.
    // An empty name and a number in place of a string both fall back to the default name.
    const Case cases[] = {
        {R"("&amp;lt;")", u"&lt;"},
        {R"("")", u"Vivid Player"},
        {"42", u"Vivid Player"},
    };
    for (const Case& c : cases) {
        setUser("x");
        // The scripted answer takes the place of the server's own reply to the next load, which
        // lets a case send a name of the wrong type.
        m_server->queueFault("/api/user/load",
                             GameServerFault::scriptedJson(std::string(R"({"user":{"user_id":7,"name":)") + c.reply +
                                                           R"(,"savedata":{}},"online":false})"));
        bench->app.requestChangeMode(kGameModeCardReader);
        presentCard();
        ASSERT_TRUE(framesUntil(4)) << c.reply;
        gameFrame();
        EXPECT_EQ(reader()->playerName(), c.shown) << c.reply;
        EXPECT_EQ(reader()->nameLayer()->text(), c.shown);
        answerNo();
        EXPECT_EQ(leave(), kGameModeTitle);
        EXPECT_EQ(pyne().loadedUserId(), -1) << "leaving without a play forgets the card user";
        gameFrame();
    }
}

TEST_F(CardReaderOnlineTest, ADownloadedTimeOrKeyWordOutOfRangeLeavesThePlayData)
{
    setUser("Estelle", false, R"({"C00Q000localTopClearTime":-5,"Key000keyConfig":1073741824})");
    // Read before the card is loaded, so the later comparison shows that the downloaded key word
    // changed nothing.
    const int32_t key = SystemSaveData::getKeyConfig(0);
    bench->app.requestChangeMode(kGameModeCardReader);
    presentCard();
    ASSERT_TRUE(framesUntil(4));
    gameFrame();
    // The downloaded -5 is dropped and the time already in the play data stays.
    EXPECT_EQ(bench->playData.bestClearTimes[0], 21599999);
    EXPECT_EQ(SystemSaveData::getKeyConfig(0), key);
}

TEST_F(CardReaderOnlineTest, AnOnlineHolderOrAReadErrorShowsItsNoticeAndReturnsToTheTitle)
{
    struct Case {
        bool online;
        int32_t errorCategory;
        const char16_t* text;
    };
    // A holder still marked online ends in step 11 and a failed read in step 12. Both play the
    // error sound and show a dialog that closes by itself.
    const Case cases[] = {
        {true, 0, u"このPyneは前回のプレイが正常に終了されていない可能性があります。"},
        {false, 2, u"Pyne対応カードの読み込みに失敗しました。"},
    };
    for (const Case& c : cases) {
        setUser("Estelle", c.online);
        bench->app.requestChangeMode(kGameModeCardReader);
        presentCard(0, c.errorCategory);
        ASSERT_TRUE(framesUntil(c.online ? 11 : 12));
        EXPECT_EQ(bench->sounds(), Sounds{kSePyneError});
        gameFrame();
        EXPECT_NE(dialogText().find(c.text), std::u16string::npos);
        int32_t shown = 0;
        // Counts the frames until the dialog closes without input. The limit of 1000 turns a
        // dialog that stays open into a failed check instead of a hang.
        while (bench->subModes() > 0 && shown < 1000) {
            gameFrame();
            ++shown;
        }
        // The dialog's own 10 frames of showing and closing come on top.
        EXPECT_GE(shown, LGameMode_opx3_cardReader::kNoticeFrames);
        EXPECT_LE(shown, LGameMode_opx3_cardReader::kNoticeFrames + 15);
        EXPECT_EQ(leave(), kGameModeTitle);
        EXPECT_FALSE(LGameMode_opx3_cardReader::isPlayStarted());
        gameFrame();
    }
}

TEST_F(CardReaderOnlineTest, DatabaseDownPlaysWithoutACardAndWithoutRankings)
{
    // With the database down no card is presented: the mode goes to step 5 by itself, and free
    // play lets Yes reach step 18 without a coin.
    control::setDatabaseAlive(false);
    control::setFreePlay(true);
    bench->app.requestChangeMode(kGameModeCardReader);
    ASSERT_TRUE(framesUntil(5)) << "step 0 goes to the no-card question";
    gameFrame();
    answerYes();
    ASSERT_TRUE(framesUntil(18));
    EXPECT_TRUE(called("Sequence_beginPlay({1, 111, 0}"));
    // No card user is loaded, so neither the play log nor the ranking requests may go out,
    // although the play itself begins.
    EXPECT_FALSE(called("Pyne_sendLog"));
    EXPECT_EQ(leave(), kGameModeTopMenu);
    EXPECT_TRUE(requests("/api/ranking/list").empty());
}

TEST_F(CardReaderOnlineTest, WithoutACardTheWaitEndsAfter600FramesAndTheTitleFollows)
{
    bench->app.requestChangeMode(kGameModeCardReader);
    ASSERT_TRUE(framesUntil(1));
    int32_t frames = 0;
    while (step() == 1 && frames < 2000) {
        gameFrame();
        ++frames;
    }
    // The tolerance of 2 covers the frames on which the step is entered and left.
    EXPECT_NEAR(frames, LGameMode_opx3_cardReader::kQuestionFrames, 2);
    EXPECT_EQ(step(), 17);
    EXPECT_EQ(leave(), kGameModeTitle);
    EXPECT_FALSE(LGameMode_opx3_cardReader::isPlayStarted());
}

TEST_F(CardReaderOnlineTest, ConfirmationsResumeTheReadOrGoBackToTheTitle)
{
    struct Case {
        int32_t confirmKind; // the simulator's: 2 a new card, 1 the mobile terms
        bool accept;
        int32_t questionStep;
        int32_t resumeStep;
    };
    // The step after a question is its processing step. Accepting the mobile terms goes 7, 8 and
    // back to 2 to read on, while refusing a new card goes 9, 10 and 17.
    const Case cases[] = {{1, true, 7, 2}, {2, false, 9, 17}, {1, false, 7, 17}};
    for (const Case& c : cases) {
        setUser("Estelle");
        bench->app.requestChangeMode(kGameModeCardReader);
        presentCard(c.confirmKind);
        ASSERT_TRUE(framesUntil(c.questionStep)) << c.confirmKind;
        gameFrame();
        if (c.accept)
            answerYes();
        else
            answerNo();
        ASSERT_TRUE(framesUntil(c.questionStep + 1));
        int32_t processing = 0;
        while (step() == c.questionStep + 1 && processing < 1000) {
            gameFrame();
            ++processing;
        }
        EXPECT_NEAR(processing, LGameMode_opx3_cardReader::kProcessingFrames, 2);
        EXPECT_EQ(step(), c.resumeStep);
        if (c.accept)
            EXPECT_TRUE(framesUntil(4)) << "the read goes on to the holder";
        else
            EXPECT_EQ(leave(), kGameModeTitle);
        // The next round presents a card again, so this one goes back to the title and waits until
        // the reader state is 0, whichever way the question was answered.
        bench->app.requestChangeMode(kGameModeTitle);
        gameFrame();
        gameFrame();
        ASSERT_TRUE(frameUntil([&] { return pyne().readerState() == 0; }));
    }
}

TEST_F(CardReaderOnlineTest, AConfirmationLeftUnansweredClosesAfter1800FramesAsNo)
{
    setUser("Estelle");
    bench->app.requestChangeMode(kGameModeCardReader);
    presentCard(2);
    ASSERT_TRUE(framesUntil(9));
    int32_t frames = 0;
    // The first frame runs before the dialog is looked for, giving it time to open. Without it the
    // loop could end at once with a count of 0.
    for (gameFrame(); bench->subModes() > 0 && frames < 3000; ++frames)
        gameFrame();
    EXPECT_NEAR(frames, LGameMode_opx3_cardReader::kConfirmFrames, 3);
    EXPECT_EQ(leave(), kGameModeTitle);
}

TEST_F(CardReaderOnlineTest, WithoutACreditTheInsertCreditTextWaitsForACoin)
{
    bench->app.requestChangeMode(kGameModeCardReader);
    ASSERT_TRUE(framesUntil(1));
    gameFrame();
    // Start ends the wait for a card early and leads to the no-card question, without the 600
    // frames of waiting.
    gameFrame(kStart);
    ASSERT_TRUE(framesUntil(5));
    gameFrame();
    answerYes();
    ASSERT_TRUE(framesUntil(14));
    gameFrame();
    EXPECT_EQ(reader()->messageLayer()->text(), u"クレジットをいれてください。");
    EXPECT_TRUE(reader()->messageLayer()->isVisible());
    gameFrame();
    EXPECT_EQ(step(), 14);
    // The number of coins that make a credit is left open: coins go in one at a time until the
    // step changes, up to 8.
    for (int32_t coins = 0; coins < 8 && step() == 14; ++coins) {
        ASSERT_TRUE(control::insertCoin(1));
        gameFrame();
    }
    EXPECT_EQ(step(), 15) << "the credit the coins made";
    EXPECT_EQ(leave(), kGameModeTopMenu);
}

TEST_F(CardReaderOnlineTest, AnUnansweredQuestionOrAnUnpaidWaitEndsAsNoAfter600Frames)
{
    control::setDatabaseAlive(false);
    // The first round leaves the no-card question in step 5 open. The second answers Yes without a
    // credit and lets the coin wait in step 14 run out. Both have the same time limit and the same
    // way out.
    for (const bool answer : {false, true}) {
        bench->app.requestChangeMode(kGameModeCardReader);
        ASSERT_TRUE(framesUntil(5));
        gameFrame();
        if (answer) {
            answerYes();
            ASSERT_TRUE(framesUntil(14)) << "no credit";
        }
        // Remembering the step lets one loop time either wait.
        const int32_t waiting = step();
        int32_t frames = 0;
        while (step() == waiting && frames < 2000) {
            gameFrame();
            ++frames;
        }
        EXPECT_NEAR(frames, LGameMode_opx3_cardReader::kQuestionFrames, 3) << "step " << waiting;
        EXPECT_EQ(leave(), kGameModeTitle);
        gameFrame();
    }
}

TEST_F(CardReaderOnlineTest, AFailedRankingDownloadShowsItsTextAndStillReachesTheTopMenu)
{
    setUser("Estelle");
    control::setFreePlay(true);
    // Status 500 answers a ranking request, so the play has begun by the time the download fails.
    // The failure costs the rankings but not the play: after the notice in step 20 the top menu
    // still follows.
    m_server->queueFault("/api/ranking/list", GameServerFault::httpStatus(500));
    bench->app.requestChangeMode(kGameModeCardReader);
    presentCard();
    ASSERT_TRUE(framesUntil(4));
    gameFrame();
    answerYes();
    ASSERT_TRUE(framesUntil(20));
    gameFrame();
    EXPECT_NE(dialogText().find(u"ランキングデータの取得に失敗しました"), std::u16string::npos);
    const auto* notice = dynamic_cast<const LSubMode_dialog*>(bench->app.modes().topMode());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->frameLimit, LGameMode_opx3_cardReader::kNoticeFrames) << "shown for 180 frames";
    EXPECT_EQ(LGameMode_opx3_cardReader::kNoticeFrames, 180);
    EXPECT_EQ(leave(), kGameModeTopMenu);
}

TEST_F(CardReaderOnlineTest, TheExtraMinutesByteAddsAMinuteOfPlayEach)
{
    std::vector<uint8_t> block = SystemSaveData::copyBlock();
    // The byte is changed in a copy of the block, which is then handed back as if it had been read
    // from storage. This must happen before the mode sets the play timer.
    block[SystemSaveDataLayout::kWord] = 2;
    ASSERT_TRUE(SystemSaveData::takeStoredBlock(block));
    control::setDatabaseAlive(false);
    control::setFreePlay(true);
    bench->app.requestChangeMode(kGameModeCardReader);
    ASSERT_TRUE(framesUntil(5));
    gameFrame();
    answerYes();
    EXPECT_EQ(leave(), kGameModeTopMenu);
    // Two extra minutes add 2 * 60 * 60 = 7200 frames to the 25260 of a play without them.
    EXPECT_EQ(bench->playData.playTimer().remaining, 32460);
}

} // namespace
