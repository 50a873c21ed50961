#include "tests/engine/movie/MovieTestSupport.h"

#include "engine/input/RInputManager.h"
#include "engine/input/RInputSnapshot.h"
#include "tests/support/ScriptedInput.h"

using namespace movie_test;
using qx::test::ScriptedInput;

namespace {

class MovieLifecycleTest : public MovieTest {
protected:
    void SetUp() override
    {
        MovieTest::SetUp();
        manager.registerPlayer(0, &player0);
        manager.registerPlayer(3, &player3);
    }

    // One fixed step with the buttons held by the given player, then the skip check.
    void step(ScriptedInput& input, uint32_t buttons)
    {
        input.buttons = buttons;
        manager.sampleStep(true);
        if (RMovie* movie = RMovie::instance())
            movie->checkSkip();
    }

    // A press: one step down, one step up.
    void press(ScriptedInput& input)
    {
        step(input, RInputButton::kA);
        step(input, 0);
    }

    RInputManager manager;
    ScriptedInput player0;
    ScriptedInput player3;
};

}

// After the last frame the picture stays for 3 draws, then the movie is
// stopped and released.
TEST_F(MovieLifecycleTest, LastFrameStaysForThreeDraws)
{
    ASSERT_TRUE(openBytes(ivfClip(VpxCodec::Vp8, 32, 32, 10)));
    RMovie& movie = start();
    g_nowMs = 300;
    movie.advanceFrame();
    EXPECT_TRUE(movie.playing);
    EXPECT_EQ(movie.context->lastFrame, 9);
    g_nowMs = 334;
    movie.advanceFrame();
    EXPECT_FALSE(movie.playing);
    EXPECT_TRUE(movie.finished);
    EXPECT_TRUE(movie.ending);
    EXPECT_EQ(movie.context->lastFrame, 9);
    for (int draw = 0; draw < 3; ++draw) {
        RMovie::instance()->advanceFrame();
        ASSERT_NE(RMovie::instance(), nullptr) << "draw " << draw;
        EXPECT_TRUE(RMovie::getFrameTexture());
    }
    RMovie::instance()->advanceFrame();
    EXPECT_EQ(RMovie::instance(), nullptr);
    EXPECT_EQ(RAppMovieService::get(), nullptr);
    EXPECT_FALSE(RMovie::getFrameTexture());
}

// With confirmation: a press arms the 30-step window, a second press inside
// it skips, a press after it has run out arms it again.
TEST_F(MovieLifecycleTest, ConfirmedSkip)
{
    ASSERT_TRUE(openBytes(ivfClip(VpxCodec::Vp8, 32, 32, 10), RMovie::kFlagConfirmSkip));
    RMovie& movie = start();
    movie.skipMask = RInputButton::kA;
    movie.skipPlayer = 0;
    movie.advanceFrame();
    press(player0);
    EXPECT_TRUE(movie.playing);
    EXPECT_EQ(movie.skipWindow, 29);
    for (int i = 0; i < 30; ++i)
        step(player0, 0);
    EXPECT_EQ(movie.skipWindow, 0);
    press(player0);
    EXPECT_TRUE(movie.playing) << "the window had run out: armed again";
    EXPECT_EQ(movie.skipWindow, 29);
    press(player0);
    EXPECT_FALSE(movie.playing);
    EXPECT_TRUE(movie.finished);
}

// Without confirmation a press skips, but not while no draw has happened;
// player 8 means any player, another index only that one.
TEST_F(MovieLifecycleTest, SkipPressAndPlayer)
{
    struct Case {
        int32_t skipPlayer;
        bool byPlayer3;
        bool skips;
    };
    for (const Case& c : {Case{0, false, true}, Case{8, true, true}, Case{3, true, true}, Case{0, true, false}}) {
        SCOPED_TRACE(testing::Message() << "skip player " << c.skipPlayer << ", player 3 presses " << c.byPlayer3);
        ASSERT_TRUE(openBytes(ivfClip(VpxCodec::Vp8, 32, 32, 10)));
        RMovie& movie = start();
        movie.skipMask = RInputButton::kA;
        movie.skipPlayer = c.skipPlayer;
        press(c.byPlayer3 ? player3 : player0);
        EXPECT_TRUE(movie.playing) << "a press before the first draw is ignored";
        movie.advanceFrame();
        press(c.byPlayer3 ? player3 : player0);
        EXPECT_EQ(!movie.playing, c.skips);
        RMovie::release();
    }
}

// The counter flags skip when player 0's pointer count goes up or down.
TEST_F(MovieLifecycleTest, CounterSkips)
{
    for (uint32_t flag : {RMovie::kFlagSkipOnCounterUp, RMovie::kFlagSkipOnCounterDown}) {
        SCOPED_TRACE(flag);
        player0.pointer = 0;
        manager.sampleStep(true);
        ASSERT_TRUE(openBytes(ivfClip(VpxCodec::Vp8, 32, 32, 10), flag));
        RMovie& movie = start();
        player0.pointer = 1;
        step(player0, 0);
        EXPECT_EQ(!movie.playing, flag == RMovie::kFlagSkipOnCounterUp);
        player0.pointer = 0;
        step(player0, 0);
        EXPECT_FALSE(movie.playing);
        RMovie::release();
    }
}

// A 5 s pause resumes at the frame where it paused.
TEST_F(MovieLifecycleTest, PauseResumesAtTheSameFrame)
{
    ASSERT_TRUE(openBytes(ivfClip(VpxCodec::Vp8, 32, 32, 40)));
    RMovie& movie = start();
    g_nowMs = 500;
    movie.advanceFrame();
    EXPECT_EQ(movie.context->lastFrame, 15);
    movie.paused = 1;
    movie.context->pauseMs = g_nowMs;
    for (g_nowMs = 500; g_nowMs <= 5500; g_nowMs += 1000) {
        movie.advanceFrame();
        EXPECT_EQ(movie.context->lastFrame, 15);
    }
    g_nowMs = 5500;
    movie.context->startMs += g_nowMs - movie.context->pauseMs;
    movie.paused = 0;
    movie.advanceFrame();
    EXPECT_EQ(movie.context->lastFrame, 15);
    g_nowMs = 5600;
    movie.advanceFrame();
    EXPECT_EQ(movie.context->lastFrame, 18);
}

// A missing file fails and leaves no movie, also when one was open; a new
// movie replaces a playing one; the application's shutdown stops and
// releases a playing movie.
TEST_F(MovieLifecycleTest, OpenReplaceAndShutdown)
{
    EXPECT_FALSE(RMovie::open(u"/missing.ivf", 0));
    EXPECT_EQ(RMovie::instance(), nullptr);
    EXPECT_EQ(RAppMovieService::get(), nullptr);

    put("a.ivf", ivfClip(VpxCodec::Vp8, 32, 32, 10));
    put("b.ivf", ivfClip(VpxCodec::Vp9, 48, 32, 40));
    ASSERT_TRUE(RMovie::open(u"/a.ivf", 0));
    start().advanceFrame();
    ASSERT_TRUE(RMovie::open(u"/b.ivf", 0));
    RMovie& replaced = *RMovie::instance();
    EXPECT_FALSE(replaced.playing);
    EXPECT_EQ(replaced.width, 48u);
    EXPECT_EQ(replaced.context->frameCount, 40u);
    EXPECT_EQ(RAppMovieService::get(), &replaced);
    EXPECT_EQ(RMovie::getFrameTexture().get(), replaced.frameTexture.get());

    start().advanceFrame();
    RAppMovieService::get()->stopForShutdown();
    EXPECT_EQ(RMovie::instance(), nullptr);
    EXPECT_EQ(RAppMovieService::get(), nullptr);

    ASSERT_TRUE(RMovie::open(u"/a.ivf", 0));
    EXPECT_FALSE(RMovie::open(u"/missing.ivf", 0));
    EXPECT_EQ(RMovie::instance(), nullptr);
}
