/*
 * Runs the access-code screen inside the application's mode stack, frame by frame, against a
 * simulated card reader and card service. A test opens the screen from the title, presents a card
 * or none, and follows step() through waiting, reading, the terms question and the display of the
 * code. Texts, sounds and countdowns are checked on the way, and most tests end by checking that
 * the screen leads back to the mode it came from.
 */
#include "game/screens/LGameMode_opx3_cardAccessCodeConfirm.h"

#include "game/screens/LGameMode_title.h"

#include "layout/LTextLayer.h"
#include "platform/arcade/ArcadeTestControl.h"
#include "tests/support/TitleFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace control = qx::arcadelib::testControl;
using Sounds = std::vector<int32_t>;

constexpr uint32_t kStart = 0x800;
constexpr uint32_t kPanel1 = 0x8;
constexpr int32_t kSePyneSuccess = 220;
constexpr int32_t kSePyneError = 221;
// A heading line, then the twenty digits in five groups of four.
constexpr const char16_t* kShownCode = u"あなたのアクセスコード\n0123 4567 8901 2345 6789";

// The access-code confirmation on the full path, opened over the previous
// mode the test asks for first.
class AccessCodeTest : public qx::test::CardScreenFixture {
protected:
    void SetUp() override
    {
        CardScreenFixture::SetUp();
        LGameMode_opx3_cardAccessCodeConfirm::install();
        LGameMode_title::install();
        m_tree.put(qx::test::kTitleSsPath, qx::test::titleAnimation());
    }
    LGameMode_opx3_cardAccessCodeConfirm* mode() const
    {
        // Null while another mode is current, which is why step() answers -1 then and why open()
        // can wait on it.
        return dynamic_cast<LGameMode_opx3_cardAccessCodeConfirm*>(bench->app.modes().currentMode());
    }
    int32_t step() const override { return mode() ? mode()->step() : -1; }
    // From the title, which the mode returns to; its first update has run.
    void open()
    {
        // The title has to be current before the screen is requested, because the screen goes back
        // to whatever mode preceded it. Both waits are limited to 100 frames.
        bench->app.requestChangeMode(kGameModeTitle);
        for (int32_t n = 0; n < 100 && bench->app.modes().currentId() != kGameModeTitle; ++n)
            gameFrame();
        bench->app.requestChangeMode(kGameModeCardAccessCodeConfirm);
        for (int32_t n = 0; n < 100 && !mode(); ++n)
            gameFrame();
        ASSERT_TRUE(mode());
        m_previous = bench->app.modes().previousId();
        ASSERT_EQ(m_previous, kGameModeTitle);
    }
    std::u16string timeText() const { return mode()->timeLayer()->text(); }

    GameModeId m_previous = kGameModeNone;
};

TEST_F(AccessCodeTest, TheCodeShowsGroupedByFourOnlyWhilePanelButtonOneIsHeld)
{
    open();
    EXPECT_EQ(timeText(), u"Time 59") << "decremented before it is shown";
    presentCard(0, 0, 2);
    ASSERT_TRUE(framesUntil(6));
    gameFrame();
    gameFrame();
    // Showing the code has a countdown of its own, started afresh from kShowingFrames and already
    // one frame down here.
    EXPECT_EQ(mode()->countdown(), LGameMode_opx3_cardAccessCodeConfirm::kShowingFrames - 1);
    EXPECT_EQ(timeText(), u"Time 89");
    EXPECT_EQ(bench->sounds(), Sounds{kSePyneSuccess});
    EXPECT_EQ(mode()->codeLayer()->text(), kShownCode);
    EXPECT_FALSE(mode()->codeLayer()->isVisible());
    // Pressing, holding, releasing and pressing again: visibility follows the button in the same
    // frame and is not latched. The text itself is set beforehand, while the layer is still
    // hidden.
    for (const bool held : {true, true, false, true}) {
        gameFrame(held ? kPanel1 : 0);
        EXPECT_EQ(mode()->codeLayer()->isVisible(), held) << "shown on the frames it is held";
    }
    gameFrame(kStart);
    EXPECT_EQ(leave(), m_previous);
}

TEST_F(AccessCodeTest, TheCountdownStopsDuringTheTermsQuestionAndItsProcessing)
{
    open();
    // A first argument of 1 leads to the terms question (step 4), 0 goes straight to the code and
    // 2 is a card that is declined.
    presentCard(1, 0, 2);
    ASSERT_TRUE(framesUntil(4));
    const int32_t frozen = mode()->countdown();
    gameFrame();
    EXPECT_EQ(bench->subModes(), 1);
    // Two countdowns are involved: the application's times the question, while the screen's own
    // stands still until the read goes on.
    EXPECT_EQ(bench->app.countdown().counter, LGameMode_opx3_cardAccessCodeConfirm::kTermsFrames);
    answerYes();
    ASSERT_TRUE(framesUntil(5));
    // Sixty frames in the processing step, long enough for a running countdown to differ visibly
    // from the frozen value.
    for (int32_t n = 0; n < 60; ++n)
        gameFrame();
    EXPECT_EQ(step(), 5);
    EXPECT_EQ(mode()->countdown(), frozen);
    ASSERT_TRUE(framesUntil(6)) << "accepted: the read goes on";
    EXPECT_EQ(mode()->codeLayer()->text(), kShownCode);
}

TEST_F(AccessCodeTest, AnUnansweredTermsQuestionClosesAsNoAndLeaves)
{
    open();
    presentCard(1, 0, 2);
    ASSERT_TRUE(framesUntil(4));
    int32_t frames = 0;
    // The first gameFrame() opens the question and is not counted, so frames measures how long the
    // question stays open without an answer.
    for (gameFrame(); bench->subModes() > 0 && frames < 3000; ++frames)
        gameFrame();
    EXPECT_NEAR(frames, LGameMode_opx3_cardAccessCodeConfirm::kTermsFrames, 3);
    EXPECT_EQ(leave(), m_previous);
}

TEST_F(AccessCodeTest, AFailedOrEmptyLookupAsksAgainInRedAfterTheErrorSound)
{
    struct Case {
        int32_t errorCategory;
        std::u16string code;
    };
    // Two ways to fail: an error category with a complete code, and no error but an empty code.
    // Both have to end in the same retry.
    for (const Case& c : {Case{2, u"01234567890123456789"}, Case{0, u""}}) {
        open();
        presentCard(0, c.errorCategory, 2, c.code);
        ASSERT_TRUE(framesUntil(3));
        gameFrame();
        gameFrame();
        EXPECT_EQ(bench->sounds(), Sounds{kSePyneError}) << "category " << c.errorCategory;
        EXPECT_EQ(step(), 1);
        // During the pause in step 1 the message is blank; the request to try again appears when
        // the screen is back in step 2.
        EXPECT_TRUE(mode()->messageLayer()->text().empty());
        int32_t frames = 0;
        while (step() != 2 && frames < 200) {
            gameFrame();
            ++frames;
        }
        EXPECT_NEAR(frames, LGameMode_opx3_cardAccessCodeConfirm::kRetryFrames, 3);
        EXPECT_EQ(mode()->messageLayer()->text().find(u"Pyneを正常に読み取ることができませんでした。"), 0u);
        gameFrame(kStart);
        EXPECT_EQ(leave(), m_previous);
        // The reader has to be idle again before the next case opens the screen and presents its
        // card.
        ASSERT_TRUE(frameUntil([&] { return pyne().readerState() == 0; }));
    }
}

TEST_F(AccessCodeTest, ANewCardIsDeclinedAndShowsNoCode)
{
    open();
    presentCard(2, 0, 2);
    // Checked after each frame, since a step that is only passed through would be missed by a
    // single check at the end.
    for (int32_t n = 0; n < 300; ++n) {
        gameFrame();
        ASSERT_NE(step(), 4) << "no question for a new card";
        ASSERT_NE(step(), 6) << "no code for a new card";
    }
}

TEST_F(AccessCodeTest, WithTheCardServiceDownTheCannotReadTextShowsBeforeReturning)
{
    // Set before the screen opens, so that it finds the service down from its first frame.
    control::setDatabaseAlive(false);
    open();
    ASSERT_TRUE(framesUntil(7));
    int32_t frames = 0;
    while (step() == 7 && frames < 1000) {
        gameFrame();
        ++frames;
    }
    EXPECT_NEAR(frames, LGameMode_opx3_cardAccessCodeConfirm::kCannotReadFrames, 3);
    EXPECT_EQ(mode()->messageLayer()->text().find(u"Pyneを読み取ることができません"), 0u);
    EXPECT_EQ(bench->sounds(), Sounds{kSePyneError});
    EXPECT_EQ(leave(), m_previous);
}

TEST_F(AccessCodeTest, WithoutACardTheCountdownEndsTheWait)
{
    open();
    ASSERT_TRUE(framesUntil(2));
    int32_t frames = 0;
    while (step() == 2 && frames < 5000) {
        gameFrame();
        ++frames;
    }
    // The countdown starts with the screen and not with the wait for a card, so about 32 of its
    // frames are already spent when step 2 is reached.
    EXPECT_NEAR(frames, LGameMode_opx3_cardAccessCodeConfirm::kCountdownFrames - 32, 4);
    EXPECT_EQ(timeText(), u"Time 00");
    EXPECT_EQ(leave(), m_previous);
}

} // namespace
