/*
 * Runs the card reader mode through the application's mode stack while a fake set of card screens
 * decides whether a credit is available. Each test requests the reader, steps whole frames until
 * the no-card question opens, then answers it or lets it time out. The result is read from the
 * mode requested next and, in the first test, from the play state. The helper frame() sets the
 * order in which countdown, mode and fade advance.
 */
#include "game/screens/LGameMode_opx3_cardReader.h"

#include "game/app/GameDaemonService.h"
#include "game/app/SystemSaveData.h"
#include "platform/arcade/ArcadeLibrary.h"
#include "platform/arcade/ArcadeTestControl.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tests/support/ScreenTestHarness.h"
#include "tests/support/TitleFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using qx::test::ScreenTestHarness;

constexpr uint32_t kA = 0x1;
constexpr GameModeId kGameModeTopMenu = 3;

// The card reader made by the application's mode stack, with each frame's
// countdown and fade; the card service is the test's.
class CardReaderTest : public FsTestRoot {
protected:
    void SetUp() override
    {
        FsTestRoot::SetUp();
        QX_REQUIRE_GL_CONTEXT();
        bench = std::make_unique<ScreenTestHarness>();
        SystemSaveData::reset();
        LGameMode_opx3_cardReader::install();
        GameCardScreensSlot::install(&cards);
    }
    void TearDown() override
    {
        // The slot holds a pointer to a member of this fixture, so it is emptied before the
        // fixture goes away. The bench goes next, while the test's file root still exists.
        GameCardScreensSlot::install(nullptr);
        bench.reset();
        FsTestRoot::TearDown();
    }

    void frame(uint32_t buttons = 0)
    {
        GameApp& app = bench->app;
        app.modes().beginFrame();
        // The countdown runs before the mode's update, so a mode hears of the end of its time in
        // the same frame. No mode may be current yet in the first frames after a request.
        if (app.countdown().step() && app.modes().currentMode())
            app.modes().currentMode()->onTimeUp();
        bench->step(buttons);
        app.fade().step();
    }
    LGameMode_opx3_cardReader* reader() const
    {
        return dynamic_cast<LGameMode_opx3_cardReader*>(bench->app.modes().currentMode());
    }
    // Frames until the reader reaches the step; the count, or -1.
    int32_t framesUntil(int32_t step, int32_t limit = 3000)
    {
        for (int32_t n = 1; n <= limit; ++n) {
            frame();
            if (reader() && reader()->step() == step)
                return n;
        }
        return -1;
    }
    // Frames until another mode than the reader is asked for.
    GameModeId leave(int32_t limit = 3000)
    {
        // Stops as soon as a request is pending, without running the frame that would carry it
        // out. If the limit is reached the result is kGameModeNone.
        for (int32_t n = 0; n < limit && bench->app.modes().nextId() == kGameModeNone; ++n)
            frame();
        return bench->app.modes().nextId();
    }

    qx::test::FakeCardScreens cards;
    std::unique_ptr<ScreenTestHarness> bench;
};

TEST_F(CardReaderTest, OfflineTheNoCardQuestionLeadsToThePlayOrBackToTheTitle)
{
    struct Case {
        bool credit;
        GameModeId next;
    };
    // The play-started state belongs to the class and outlives a reader. With the credit case
    // first, the second case also shows that an earlier true does not linger.
    for (const Case c : {Case{true, kGameModeTopMenu}, Case{false, kGameModeTitle}}) {
        cards.credit = c.credit;
        bench->app.requestChangeMode(kGameModeCardReader);
        ASSERT_GT(framesUntil(5), 0) << "offline: straight to the no-card question";
        frame();
        ASSERT_EQ(bench->subModes(), 1);
        for (int32_t n = 0; n < 100 && bench->subModes() > 0; ++n) {
            // A is pressed and released in turn, so that each press counts as a new one; a button
            // kept down might be taken for a single press made too early.
            frame(kA);
            frame();
        }
        EXPECT_EQ(leave(), c.next);
        if (c.credit) {
            EXPECT_TRUE(LGameMode_opx3_cardReader::isPlayStarted());
            EXPECT_EQ(bench->playData.playTimer().remaining, 25260);
        } else {
            EXPECT_FALSE(LGameMode_opx3_cardReader::isPlayStarted());
        }
        frame();
    }
}

TEST_F(CardReaderTest, AnUnansweredQuestionClosesAtTheEndOfItsCountdownAsNo)
{
    bench->app.requestChangeMode(kGameModeCardReader);
    ASSERT_GT(framesUntil(5), 0);
    frame();
    ASSERT_EQ(bench->subModes(), 1);
    int32_t frames = 0;
    while (bench->subModes() > 0 && frames < 2000) {
        frame();
        ++frames;
    }
    // The frame that opened the question is not counted, hence the small margin on both sides.
    EXPECT_GE(frames, LGameMode_opx3_cardReader::kQuestionFrames - 1);
    EXPECT_LE(frames, LGameMode_opx3_cardReader::kQuestionFrames + 2);
    EXPECT_EQ(leave(), kGameModeTitle);
}

} // namespace
