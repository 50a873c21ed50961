/*
 * Follows the card reader test mode through its dialogs and checks the uploads that reach the test
 * server. The usual path is a card on the reader, the question whether to use it, and the choice
 * of action, to which a finished and a failed upload both return. A new card leads to the
 * registration question instead, and a card error waits for A. The tests move along with
 * nextDialog(), which runs frames until a dialog is open and returns at once if one already is.
 */
#include "game/app/LGameData.h"
#include "game/debug/DebugModeIds.h"
#include "game/debug/LGameMode_test_opx3_cardReader.h"
#include "tests/game/debug/CardTestModeFixture.h"

#include <string>
#include <vector>

namespace {

using qx::test::GameServerFault;
using Mode = LGameMode_test_opx3_cardReader;

constexpr uint32_t kA = 0x1;

class CardReaderTestModeTest : public qx::test::CardTestModeFixture<Mode> {
protected:
    std::u16string stepText() const { return mode()->layers().step()->text(); }
    std::u16string messageText() const { return mode()->layers().message()->text(); }
    // From the card on the reader to the online play's choice.
    void reachChoice()
    {
        open(kGameModeTestOpx3CardReader);
        presentCard();
        ASSERT_EQ(nextDialog(), u"このカードを使用しますか？");
        answerYes();
        ASSERT_EQ(nextDialog(), u"動作選択");
    }
    // Compared as a difference, so saves made on the way to the choice do not disturb the count.
    size_t saves() const { return requests("/api/user/save").size(); }
};

TEST_F(CardReaderTestModeTest, NoToTheUseQuestionReadsAgainWithTheSequenceGoingOn)
{
    // The name tests two conversions: the entity must be shown as a plain ampersand, and the
    // percent sign comes out in its full-width form, so %d is shown as text and not taken as a
    // format.
    setUser("A&amp;B%d");
    open(kGameModeTestOpx3CardReader);
    EXPECT_EQ(mode()->layers().title()->text(), u"<Pyneカード：読み取りテスト>");
    ASSERT_TRUE(framesUntil(Mode::kCardTouchWait));
    gameFrame();
    EXPECT_EQ(stepText(), u"step : STEP_CARDTOUCH_WAIT");
    presentCard();
    ASSERT_EQ(nextDialog(), u"このカードを使用しますか？");
    EXPECT_EQ(step(), Mode::kCardUseConfirm);
    EXPECT_EQ(mode()->layers().detail()->text(), u"pyneId 7\nname A&B％d") << "decoded, shown through %ls";
    EXPECT_TRUE(mode()->layers().detail()->isVisible());
    answerNo();
    // After No the mode goes back to waiting for a card; one more frame is run before the detail
    // text is expected to be hidden.
    ASSERT_TRUE(framesUntil(Mode::kCardTouchWait));
    gameFrame();
    EXPECT_FALSE(mode()->layers().detail()->isVisible());
    // Saying No asks for no other mode; the test goes on in this one.
    EXPECT_EQ(bench->app.modes().nextId(), kGameModeNone);
    presentCard();
    EXPECT_EQ(nextDialog(), u"このカードを使用しますか？") << "a new read has started";
}

TEST_F(CardReaderTestModeTest, ANewCardGivesTheRegistrationQuestion)
{
    open(kGameModeTestOpx3CardReader);
    presentCard(2);
    EXPECT_EQ(nextDialog(), u"このカードを登録しますか？");
    EXPECT_EQ(step(), Mode::kCardRegQuestion);
}

TEST_F(CardReaderTestModeTest, BothUploadsReachTheServer)
{
    setUser("x");
    reachChoice();
    EXPECT_EQ(step(), Mode::kUseProcSelect);
    EXPECT_TRUE(m_manager->isOnlinePlay());
    const size_t before = saves();
    // Yes takes the first row of the choice, the user upload; choose(1) below moves down one row
    // to the ranking upload.
    answerYes();
    ASSERT_EQ(nextDialog(), u"動作選択");
    EXPECT_EQ(saves(), before + 1) << "the user upload";

    choose(1);
    ASSERT_EQ(nextDialog(), u"動作選択");
    const std::vector<qx::test::GameServerRequest> sent = requests("/api/user/save");
    ASSERT_EQ(sent.size(), before + 2) << "the ranking upload";
    // The last request is the newest one, so it holds the ranking and not the user upload before
    // it.
    const RJsonValue rankings = parseJson(sent.back().json).get(u"rankings");
    ASSERT_EQ(rankings.count(), 1);
    const RJsonValue record = rankings.at(0);
    EXPECT_EQ(record.get(u"ranking_id").toInt(), Mode::kRankingId);
    EXPECT_EQ(record.get(u"filter1").toInt(), 0);
    EXPECT_EQ(record.get(u"filter2").toInt(), 3);
    // The score is not known beforehand, so only its range is checked, from 0 up to but not
    // including the limit. The optional text must be the same score formatted as a time.
    const int32_t score = record.get(u"score").toInt();
    EXPECT_GE(score, 0);
    EXPECT_LT(score, Mode::kScoreLimit);
    EXPECT_EQ(record.get(u"optional_data").stringView(), LGameData::formatFrameTime(score));
}

TEST_F(CardReaderTestModeTest, AFailedSaveShowsItsDialogForThreeSecondsAndReturnsToTheChoice)
{
    setUser("x");
    reachChoice();
    // Queued only after the choice is reached, so that the fault meets this upload and no earlier
    // save.
    m_server->queueFault("/api/user/save", GameServerFault::httpStatus(500));
    answerYes();
    ASSERT_EQ(nextDialog(), u"データアップロードに失敗しました");
    int32_t frames = 0;
    // Counts the frames for which the text stays up with no button pressed; 1000 only bounds the
    // loop.
    for (; frames < 1000 && dialogText() == u"データアップロードに失敗しました"; ++frames)
        gameFrame();
    // 180 frames shown, plus the dialog's own opening and closing.
    EXPECT_GE(frames, 180);
    EXPECT_LT(frames, 200);
    EXPECT_EQ(nextDialog(), u"動作選択");
    EXPECT_EQ(step(), Mode::kUseProcSelect);
}

TEST_F(CardReaderTestModeTest, ACardErrorWaitsForAThenReadsAgain)
{
    open(kGameModeTestOpx3CardReader);
    presentCard(0, 2);
    ASSERT_TRUE(framesUntil(Mode::kErrorConfirm));
    // Sixty frames without a button show that the error does not go away by itself.
    for (int32_t n = 0; n < 60; ++n)
        gameFrame();
    EXPECT_EQ(step(), Mode::kErrorConfirm);
    EXPECT_EQ(messageText(), u"!!!! error !!!!");
    EXPECT_EQ(stepText(), u"step : STEP_ERROR_CONFIRM");
    // A is down for one frame and released in the next, after which the mode is waiting for a card
    // again; the message is checked one frame later.
    gameFrame(kA);
    gameFrame();
    EXPECT_EQ(step(), Mode::kCardTouchWait);
    gameFrame();
    EXPECT_EQ(messageText(), u"カードを置いてください\n「スタートボタン」でキャンセルして戻ります");
}

}
