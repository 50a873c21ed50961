/*
 * Runs the game over mode on the ending bench and checks its three stages: waiting for the save,
 * showing the picture and fading to the title. The fake card screens supply the save status that
 * holds the mode in step 1 and count the calls that end the play. Step 2 shows the picture until
 * its time is up or a press is accepted, and step 3 fades out before the title is requested.
 */
#include "game/screens/LGameMode_gameOver.h"

#include "game/app/GameSoundState.h"

#include "tests/support/EndingFixture.h"
#include "tests/support/TitleFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using qx::test::FakeCardScreens;

constexpr uint32_t kA = 0x1;
constexpr uint32_t kStart = 0x800;

class GameOverTest : public qx::test::EndingTest {
protected:
    void SetUp() override
    {
        EndingTest::SetUp();
        GameCardScreensSlot::install(&cards);
        LGameMode_gameOver::install();
    }
    void TearDown() override
    {
        // The slot is emptied while the fake still lives, before the bench is taken down.
        GameCardScreensSlot::install(nullptr);
        EndingTest::TearDown();
    }
    LGameMode_gameOver* mode() { return ending->current<LGameMode_gameOver>(); }
    // The mode made, before its first update.
    LGameMode_gameOver& enter()
    {
        ending->bench.app.requestChangeMode(LGameMode_gameOver::kModeId);
        EXPECT_TRUE(ending->until([&] { return mode() != nullptr; }, 20));
        return *mode();
    }
    // Frames in the picture step until it leaves, pressing `buttons` on
    // every other frame; the frames it took.
    int32_t framesInPicture(uint32_t buttons)
    {
        int32_t n = 0;
        // Letting go on the odd frames makes a new press on each even one, as a held button would
        // count once. The limit of 400 lies above the picture's 300 frames, so an unskipped
        // picture can end by itself.
        for (; n < 400 && mode() && mode()->step() == 2; ++n)
            ending->frame(n % 2 == 0 ? buttons : 0);
        return n;
    }

    FakeCardScreens cards;
};

TEST_F(GameOverTest, WithoutACaptureThePictureShowsAtOnceThenThePlayEndsOnceTheSaveIsAnswered)
{
    // Set before entering, so the first update already finds the save running. The picture
    // appears, but the play must not end yet.
    cards.status = 17;
    LGameMode_gameOver& m = enter();
    EXPECT_EQ(GameSound::detail::state().currentBgmId, LGameMode_gameOver::kMusicId);
    ending->frame();
    ASSERT_NE(m.picture(), nullptr) << "on the first update";
    EXPECT_EQ(m.step(), 1);
    EXPECT_EQ(m.counter(), LGameMode_gameOver::kPictureFrames);
    ending->frames(10);
    EXPECT_EQ(m.step(), 1) << "status 17: the save still runs";
    EXPECT_EQ(cards.endPlays, 0);
    // These statuses let the mode go on, and the play must be ended exactly once for each.
    for (const int32_t status : {0, 18, 19, 20}) {
        SCOPED_TRACE(status);
        reopen();
        cards.status = status;
        cards.endPlays = 0;
        LGameMode_gameOver& again = enter();
        ending->frames(3);
        EXPECT_EQ(again.step(), 2);
        EXPECT_EQ(cards.endPlays, 1);
    }
}

TEST_F(GameOverTest, APressCountsOnlyOnceTheFirstSixtyFramesHavePassedAndWithoutOneThePictureStaysFiveSeconds)
{
    struct Case {
        uint32_t buttons;
        int32_t frames;
    };
    // Counter 300 down to 240 cannot be skipped; the press then ends it.
    const Case cases[] = {{0, 300}, {kStart, 60}, {kA, 60}};
    // The tolerance of 1 is needed because the buttons are down only on every other frame.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons);
        reopen();
        LGameMode_gameOver& m = enter();
        ending->frames(2);
        ASSERT_EQ(m.step(), 2);
        const int32_t taken = framesInPicture(c.buttons);
        EXPECT_NEAR(taken, c.frames, 1);
        EXPECT_EQ(m.step(), 3);
    }
}

TEST_F(GameOverTest, TheTitleFollowsTheFade)
{
    LGameMode_gameOver& m = enter();
    ending->frames(2);
    framesInPicture(0);
    ASSERT_EQ(m.step(), 3);
    ending->frame();
    EXPECT_TRUE(ending->bench.app.isFading(0));
    // The title is not requested when the fade starts; it must follow within 60 frames.
    EXPECT_EQ(ending->nextId(), kGameModeNone);
    ASSERT_TRUE(ending->until([&] { return ending->nextId() == kGameModeTitle; }, 60));
}

}
