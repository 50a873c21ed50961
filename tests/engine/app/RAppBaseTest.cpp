/*
 * Checks how an application turns elapsed time into update steps, drawing, pacing sleeps and
 * shutdown, using a fake clock, a recording adapter and a fake screen table. The fixture starts an
 * app for each of its tests. A test then either moves the clock and fires the idle callback, which
 * updates and draws, or calls runFrame with a speed to exercise the stepping without drawing. App,
 * adapter and services append to one string log, so the order of calls is compared as a whole
 * list. Services, screen tables, the dialog flag and the built-in package are set globally, so a
 * test that changes one restores it before it ends.
 */
#include "engine/app/RAppBase.h"

#include "engine/app/RAppInputService.h"
#include "engine/app/RAppMovieService.h"
#include "engine/app/RAppRenderer.h"
#include "engine/app/RAppSoundService.h"
#include "engine/app/RKeepAliveList.h"
#include "engine/core/RSystem.h"
#include "tests/support/RecordingApp.h"
#include "tests/support/FakeScreenTable.h"
#include "tools/memfs/RMemfsWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using qx::test::FakeClock;
using qx::test::FakeScreenTable;
using qx::test::RecordingAdapter;
using qx::test::RecordingApp;

namespace {

// Services of the libraries above the application base, logging into the
// frame's log.
class LoggingServices : public RAppSoundService, public RAppInputService, public RAppMovieService {
public:
    explicit LoggingServices(std::vector<std::string>& log) : m_log(log) {}
    void serviceFrame() override { m_log.push_back("sound"); }
    // Left empty because the worker thread makes this call, and the log is a plain vector that the
    // main thread writes without a lock.
    void serviceWorkerPass() override {}
    void detectFirstDevice() override { m_log.push_back("detect"); }
    // The flag is written into the log so that a frame cut short can be told from one that reached
    // its last planned step.
    void sampleStep(bool lastStep) override { m_log.push_back(lastStep ? "sample last" : "sample"); }
    void popSnapshots() override { m_log.push_back("pop"); }
    void checkSkip() override { m_log.push_back("skip check"); }
    void advanceFrame() override { m_log.push_back("movie frame"); }
    void stopForShutdown() override { m_log.push_back("movie stop"); }

private:
    std::vector<std::string>& m_log;
};

// Gives each test a started app whose time moves when the test moves it or when the app asks for a
// sleep, unless the test sets another clock. Tests that need something in place before the start,
// such as a built-in package, do without this fixture.
class RAppBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RSystem::initialize();
        RAppRenderer::install(&screens);
        // Both hooks go in before the start, so that the very first tick is already measured in
        // fake time.
        app.setClock([this] { return clock.now; });
        // A sleep returns at once but moves the fake clock by its length: 11 ms asked for adds
        // 11000 us to the next frame's delta.
        app.setSleep([this](uint32_t ms) {
            sleeps.push_back(ms);
            clock.now += static_cast<uint64_t>(ms) * 1000;
        });
        ASSERT_TRUE(app.start(0, nullptr, &adapter));
    }

    void TearDown() override
    {
        // Some tests have already shut the app down, so a second shutdown has to be harmless. The
        // screen table is uninstalled afterwards, while it still exists.
        app.shutdown();
        RAppRenderer::install(nullptr);
    }

    // One turn of the run loop whose tick starts after the given time.
    int32_t tickAfter(uint64_t us)
    {
        // The time is added before the callback, so it stands for work done since the last tick
        // and comes on top of whatever that tick slept.
        clock.now += us;
        adapter.callIdleCallback();
        return app.stepsLastFrame();
    }

    // Declaration order matters: adapter and app keep a reference to the log, and the hooks use
    // the clock and the sleep list. Members are destroyed in reverse, so the app goes first and
    // what it uses outlives it.
    std::vector<std::string> log;
    FakeClock clock;
    std::vector<uint32_t> sleeps;
    FakeScreenTable screens;
    RecordingAdapter adapter{log};
    RecordingApp app{log};
};

TEST_F(RAppBaseTest, StartRegistersTheCallbacksAndStartsTheWorker)
{
    EXPECT_TRUE(app.isStarted());
    EXPECT_NE(adapter.draw, nullptr);
    EXPECT_NE(adapter.resize, nullptr);
    EXPECT_NE(adapter.idle, nullptr);
    ASSERT_TRUE(app.workerThread());
    EXPECT_TRUE(app.workerThread()->isStarted());
    EXPECT_EQ(app.pacingMode(), RAppBase::kPacingNone);
    EXPECT_EQ(app.designWidth(), 1280);
    EXPECT_EQ(app.designHeight(), 720);
    EXPECT_DOUBLE_EQ(app.frameDeltaUs(), 16683.33341076427);
}

TEST_F(RAppBaseTest, WholeMicrosecondFramesStepOncePerFrameAfterTheFirst)
{
    // 16683 us is a hair short of one 59.94-Hz frame, so the first frame
    // leaves the accumulator just below 1.
    EXPECT_EQ(tickAfter(16683), 0);
    EXPECT_LT(app.accumulator(), 1.0f);
    EXPECT_GT(app.accumulator(), 0.999f);
    // Each frame falls about 0.00002 short of a step. Over 10001 frames that adds up to roughly
    // 0.2, so the accumulator sinks from just below 1 to about 0.8 and no further frame misses its
    // step.
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(tickAfter(16683), 1) << "frame " << i + 2;
    EXPECT_EQ(app.totalSteps(), 10000);
    EXPECT_EQ(app.totalFrames(), 10001);
}

TEST_F(RAppBaseTest, ThirtyHertzRunsOneThenTwoStepsAFrame)
{
    // The first step needs 1.0 and a later one in the same frame needs 1.5. From 0, a speed of 2
    // gives 2.0, one step leaves 1.0, and that is too little for a second. The next frame starts
    // at 3.0, steps to 2.0 and then to 1.0, and so settles at two steps.
    app.runFrame(2.0f);
    EXPECT_EQ(app.stepsLastFrame(), 1);
    EXPECT_FLOAT_EQ(app.accumulator(), 1.0f);
    for (int i = 0; i < 100; ++i) {
        app.runFrame(2.0f);
        ASSERT_EQ(app.stepsLastFrame(), 2);
        ASSERT_FLOAT_EQ(app.accumulator(), 1.0f);
    }
    // The same through the clock: 33367 us is just over two frames.
    app.setAccumulator(0.0f);
    EXPECT_EQ(tickAfter(33367), 1);
    EXPECT_EQ(tickAfter(33367), 2);
    EXPECT_EQ(tickAfter(33367), 2);
}

TEST_F(RAppBaseTest, AccumulatorRulesForFirstAndSecondSteps)
{
    struct Case {
        float before;
        float speed;
        int32_t steps;
        float after;
    };
    const Case cases[] = {
        {0.4f, 1.0f, 1, 0.4f},   // 1.4: one step
        {1.4f, 1.0f, 1, 1.4f},   // 2.4: a second step needs 1.5
        {1.5f, 1.0f, 2, 0.5f},   // 2.5: two steps
        {0.0f, 0.9f, 0, 0.9f},   // below 1: none
        {0.0f, 1.0f, 1, 0.0f},   // exactly 1: one
        {0.0f, 7.0f, 4, 1.0f},   // 7 clamps to 5
        {0.5f, -3.0f, 0, 0.5f},  // negative clamps to 0
    };
    // The accumulator is set anew for each case, so no case depends on the one before. The clamped
    // speed of 5 runs 5, 4, 3, 2, 1 and stops there after four steps, because 1.0 is below the 1.5
    // that a further step needs.
    for (const Case& c : cases) {
        app.setAccumulator(c.before);
        app.runFrame(c.speed);
        EXPECT_EQ(app.stepsLastFrame(), c.steps) << c.before << " + " << c.speed;
        EXPECT_NEAR(app.accumulator(), c.after, 1e-5f) << c.before << " + " << c.speed;
    }
}

TEST_F(RAppBaseTest, SpeedIsClampedBeforeTheMultiplier)
{
    // Clamping first gives 5 x 0.5 = 2.5, which is two steps (2.5, 1.5, 0.5). Multiplying first
    // would give 3.5 and a third step.
    app.setSpeedMultiplier(0.5f);
    app.runFrame(7.0f);
    EXPECT_FLOAT_EQ(app.speed(), 2.5f);
    EXPECT_EQ(app.stepsLastFrame(), 2);
}

TEST_F(RAppBaseTest, OneSecondStallRunsTheCappedSteps)
{
    tickAfter(16683);
    // Clears the 0.99998 left by the tick before, so that the step count follows from the stall
    // alone.
    app.setAccumulator(0.0f);
    // Three seconds count as one: speed 59.94, clamped to 5.
    EXPECT_EQ(tickAfter(3000000), 4);
    EXPECT_DOUBLE_EQ(app.frameDeltaUs(), 1000000.0);
    EXPECT_FLOAT_EQ(app.accumulator(), 1.0f);
}

TEST_F(RAppBaseTest, ClockRunningBackwardsCountsAsNoTime)
{
    tickAfter(16683);
    // The delta is clamped to zero here. Taken as an unsigned difference, 50000 us backwards would
    // turn into an enormous time and run the capped number of steps.
    clock.now -= 50000;
    adapter.callIdleCallback();
    EXPECT_DOUBLE_EQ(app.frameDeltaUs(), 0.0);
    EXPECT_FLOAT_EQ(app.speed(), 0.0f);
}

TEST_F(RAppBaseTest, SnapSpeedRoundsToWholeFrames)
{
    app.setSnapSpeed(true);
    tickAfter(6673); // 0.4 of a frame
    EXPECT_FLOAT_EQ(app.speed(), 0.0f);
    tickAfter(25026); // 1.5 of a frame
    EXPECT_FLOAT_EQ(app.speed(), 2.0f);
}

TEST_F(RAppBaseTest, StoppedStepsBuildTheAccumulatorUpToTheCap)
{
    // The request ends the frame's stepping after the current step. Each frame adds 5 and spends
    // 1, so the accumulator grows by 4 and reaches the cap of 120 after 30 frames; the other 170
    // show that it stays there.
    app.onUpdate = [this] { app.requestStopSteps(); };
    for (int i = 0; i < 200; ++i)
        app.runFrame(5.0f);
    // The cap applies to what is left after the step. Capping before it would leave 119 here.
    EXPECT_EQ(app.stepsLastFrame(), 1);
    EXPECT_FLOAT_EQ(app.accumulator(), 120.0f);
    // The first frame that steps freely runs the surplus off, down to the
    // last value below 1.5.
    app.onUpdate = nullptr;
    // A speed of 0 adds nothing, so the 119 steps come from the stored surplus alone. It also
    // shows that a stop request lasts for one frame: the earlier ones no longer hold this frame
    // back.
    app.runFrame(0.0f);
    EXPECT_EQ(app.stepsLastFrame(), 119);
    EXPECT_FLOAT_EQ(app.accumulator(), 1.0f);
}

TEST_F(RAppBaseTest, FrameRunsTheSlotsInOrder)
{
    log.clear();
    // 16684 us is just over one frame, so this first tick already steps once; 16683 us would leave
    // the update out of the log.
    tickAfter(16684);
    const std::vector<std::string> expected = {"preUpdate", "update", "postUpdate", "endFrame",
                                               "draw 0",    "flush",  "swap"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(screens.log, (std::vector<std::string>{"clear", "viewport 0 0 1280 720", "begin 0"}));
}

TEST_F(RAppBaseTest, FrameServicesSoundInputAndMovieInTheirPlaces)
{
    LoggingServices services(log);
    RAppSoundService::install(&services);
    RAppInputService::install(&services);
    RAppMovieService::install(&services);
    log.clear();
    app.setAccumulator(0.5f);
    app.runFrame(2.0f); // 2.5: two steps, the second the last
    // runFrame does not draw, so the draw callback is fired by hand. The movie frame is logged
    // from there, ahead of the first screen, which is why the second runFrame below has no movie
    // entry.
    adapter.callDrawCallback();
    // Starts again at 0.5 + 2.0 = 2.5, so two steps are planned, but the first one asks to stop.
    // The sample marked as last is then never taken, and the frame pops the input snapshots
    // instead.
    app.onUpdate = [this] { app.requestStopSteps(); };
    app.runFrame(2.0f);
    app.onUpdate = nullptr;
    // Shut down while the services are still installed, so that the movie stop reaches the log.
    // They are uninstalled next, before the local object goes away and before the fixture's own
    // shutdown.
    app.shutdown();
    RAppSoundService::install(nullptr);
    RAppInputService::install(nullptr);
    RAppMovieService::install(nullptr);
    const std::vector<std::string> expected = {
        "sound", "preUpdate", "sample", "skip check", "update", "sample last", "skip check", "update",
        "postUpdate", "endFrame", "movie frame", "draw 0", "flush", "swap",
        "sound", "preUpdate", "sample", "skip check", "update", "pop", "postUpdate", "endFrame",
        "movie stop"};
    EXPECT_EQ(log, expected);
}

TEST_F(RAppBaseTest, DrawVisitsScreensInDrawOrderAndSkipsDisabledOnes)
{
    FakeScreenTable two({{0, 0, 640, 720}, {640, 0, 1280, 720}});
    two.setDisabled(0, true);
    RAppRenderer::install(&two);
    log.clear();
    adapter.callDrawCallback();
    EXPECT_EQ(log, (std::vector<std::string>{"draw 1", "flush", "swap"}));
    EXPECT_EQ(two.log.front(), "clear");
    EXPECT_EQ(two.log.back(), "begin 1");
    // Puts the fixture's table back before the local one is destroyed, since the shutdown in
    // TearDown comes later.
    RAppRenderer::install(&screens);
}

TEST_F(RAppBaseTest, NothingIsDrawnWhileADialogIsOpen)
{
    // The flag is static and would outlast this test, so it is reset before the checks. While it
    // is set the update slots still run; draw, flush and swap drop out.
    RAppBase::setDialogOpen(true);
    log.clear();
    tickAfter(16684);
    RAppBase::setDialogOpen(false);
    EXPECT_EQ(log, (std::vector<std::string>{"preUpdate", "update", "postUpdate", "endFrame"}));
}

TEST_F(RAppBaseTest, SleepPacingSleepsOutTheRestOfThePeriod)
{
    // The 5000 us before the tick count as work already done in the period, and the sleep covers
    // the remaining 11.683 ms in whole milliseconds.
    app.setPacingMode(RAppBase::kPacingSleep);
    tickAfter(5000);
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0], 11u); // 16.683 - 5.0 ms, truncated
    // Work that overran the period still sleeps 1 ms.
    tickAfter(40000);
    EXPECT_EQ(sleeps.back(), 1u);
    // At 30 frames a second the period is two frames.
    app.setTargetFps(30);
    tickAfter(3000);
    // Two frames are 33.367 ms; less 3 ms of work this leaves 30.367, truncated to 30.
    EXPECT_EQ(sleeps.back(), 30u);
}

TEST_F(RAppBaseTest, SleepPacingKeepsThePeriodOnAverage)
{
    // Sleeps exactly as long as asked, as a Linux clock gives them, and a
    // little work a frame: whole-millisecond sleeps must not shorten every
    // frame to 16.3 ms.
    app.setPacingMode(RAppBase::kPacingSleep);
    tickAfter(300);
    const int32_t stepsBefore = app.totalSteps();
    constexpr int kFrames = 600;
    double sumUs = 0.0;
    for (int i = 0; i < kFrames; ++i) {
        // 300 us of work leave 16.383 ms to sleep. Truncating that every time would make frames of
        // 16.3 ms, so the lost fraction has to carry over and turn some sleeps into 17 ms.
        tickAfter(300);
        sumUs += app.frameDeltaUs();
    }
    // The 5 us margin allows 3 ms of drift over all 600 frames. Frames stuck at 16.3 ms would be
    // 383 us off and would lose about 14 steps.
    EXPECT_NEAR(sumUs / kFrames, RAppBase::kFrameUs, 5.0);
    EXPECT_NEAR(app.totalSteps() - stepsBefore, kFrames, 1);
}

TEST_F(RAppBaseTest, DeadlineSleepPacingSleepsToWhenEachFrameIsDue)
{
    std::vector<uint64_t> deadlines;
    app.setSleepUntil([this, &deadlines](uint64_t dueUs) {
        deadlines.push_back(dueUs);
        // The clock jumps to the due time but is never set back, as a real wait for a moment
        // already past would return at once.
        clock.now = std::max(clock.now, dueUs);
    });
    app.setPacingMode(RAppBase::kPacingSleep);
    // Two ticks get the schedule going, so that the deadlines measured below all follow from an
    // established one.
    tickAfter(300);
    tickAfter(300);
    const double firstDue = static_cast<double>(clock.now);
    constexpr int kFrames = 600;
    double sumUs = 0.0;
    for (int i = 0; i < kFrames; ++i) {
        tickAfter(300);
        sumUs += app.frameDeltaUs();
    }
    // With a sleep-until hook set, the millisecond sleep is not used at all.
    EXPECT_TRUE(sleeps.empty());
    EXPECT_NEAR(sumUs / kFrames, RAppBase::kFrameUs, 1.0);
    // The last of 600 deadlines is still within 1 us of its exact place, so the fraction of a
    // microsecond in each period must not be dropped from the schedule.
    EXPECT_NEAR(static_cast<double>(deadlines.back()), firstDue + kFrames * RAppBase::kFrameUs, 1.0);

    // A frame whose work overran past its due time is not waited for, and the
    // one after it is still due a period after the missed one was due.
    const uint64_t due = deadlines.back();
    tickAfter(20000);
    // The hook is still called, but with the current time in place of the missed due time, so the
    // wait is empty.
    EXPECT_EQ(deadlines.back(), clock.now);
    tickAfter(300);
    EXPECT_NEAR(static_cast<double>(deadlines.back()), static_cast<double>(due) + 2 * RAppBase::kFrameUs, 1.0);
    // More than a period behind its schedule starts a new one.
    tickAfter(50000);
    const uint64_t restart = clock.now;
    tickAfter(300);
    EXPECT_NEAR(static_cast<double>(deadlines.back()), static_cast<double>(restart) + RAppBase::kFrameUs, 1.0);
}

TEST_F(RAppBaseTest, QuitRequestStopsTheLoopAndShutdownJoinsTheWorker)
{
    int frames = 0;
    app.onUpdate = [&] {
        if (++frames == 5)
            app.requestQuit();
    };
    // run() loops by itself, so time has to move without tickAfter: each reading of the clock
    // advances it by just over a frame, and each frame gets at least one step.
    app.setClock([this] { return clock.now += 16684; });
    app.setRunning(true);
    app.run();
    app.setRunning(false);
    // The counter counts updates, not frames. A frame may run more steps after the one that asked
    // to quit, so the count may pass 5.
    EXPECT_GE(frames, 5);
    // Keeps the worker alive past the shutdown, in which the app gives up its own reference, so
    // its final state can be read.
    rs_ptr<RAppWorkerThread> worker = app.workerThread();
    ASSERT_TRUE(worker);
    app.shutdown();
    EXPECT_FALSE(app.isStarted());
    EXPECT_FALSE(app.workerThread());
    EXPECT_FALSE(worker->isRunning());
    EXPECT_EQ(worker->stopRequested(), 1);
}

TEST_F(RAppBaseTest, CanQuitMayHoldTheLoop)
{
    struct Reluctant : RecordingApp {
        using RecordingApp::RecordingApp;
        // Refuses twice and agrees the third time. A refused request stays pending, so one
        // requestQuit is enough.
        bool canQuit() override { return ++asked >= 3; }
        int asked = 0;
    };
    // The second app starts on the same adapter, so the fixture's app lets go of it first.
    app.shutdown();
    std::vector<std::string> otherLog;
    Reluctant reluctant(otherLog);
    reluctant.setClock([this] { return clock.now += 16684; });
    ASSERT_TRUE(reluctant.start(0, nullptr, &adapter));
    reluctant.requestQuit();
    reluctant.run();
    EXPECT_EQ(reluctant.asked, 3);
    // The question comes before each frame: no, frame 1, no, frame 2, yes. Three questions
    // therefore go with two frames.
    EXPECT_EQ(reluctant.totalFrames(), 2);
    reluctant.shutdown();
}

TEST_F(RAppBaseTest, ViewFitsTheWindow)
{
    struct Case {
        int32_t w;
        int32_t h;
        RPointT<int32_t> offset;
        RPointT<int32_t> size;
        std::string viewport;
    };
    const Case cases[] = {
        {1920, 1080, {0, 0}, {1920, 1080}, "viewport 0 0 1920 1080"},
        {1280, 1024, {0, 152}, {1280, 720}, "viewport 0 152 1280 720"},
        {1280, 720, {0, 0}, {1280, 720}, "viewport 0 0 1280 720"},
    };
    for (const Case& c : cases) {
        // The view keeps the design's 1280 x 720 shape and is centred. In 1280 x 1024 the scale is
        // min(1, 1.42) = 1, and the spare 304 rows are split into 152 above and 152 below.
        adapter.onWindowResized(c.w, c.h);
        EXPECT_EQ(screens.viewportOffset(0), c.offset) << c.w << "x" << c.h;
        EXPECT_EQ(screens.viewportSize(0), c.size) << c.w << "x" << c.h;
        screens.log.clear();
        app.applyScreenViewport(0);
        EXPECT_EQ(screens.log.back(), c.viewport);
    }
    // The fit follows from the sizes passed in, not from the window, which the loop left at 1280 x
    // 720.
    const RAppFit fit = app.computeFit(1920, 1080, 1280, 720, false, true, true, true);
    EXPECT_FLOAT_EQ(fit.sx, 1.5f);
    EXPECT_FLOAT_EQ(fit.sy, 1.5f);
    EXPECT_FLOAT_EQ(fit.ox, 0.0f);
    EXPECT_FLOAT_EQ(fit.oy, 0.0f);
    EXPECT_EQ(log.back(), "resized 0");
}

TEST_F(RAppBaseTest, ScreenFlagsChooseTheirOwnFit)
{
    // Whole window; fit inside on its own (multiple of 4 down); cover (up).
    screens.record(0).flags = 1;
    adapter.onWindowResized(1000, 700);
    EXPECT_EQ(screens.viewportOffset(0), (RPointT<int32_t>{0, 0}));
    EXPECT_EQ(screens.viewportSize(0), (RPointT<int32_t>{1000, 700}));

    screens.record(0).flags = 2;
    adapter.onWindowResized(1001, 700);
    // min(1001/1280, 700/720) = 0.78203: 1001 x 563.06 -> 1000 x 560.
    EXPECT_EQ(screens.viewportSize(0), (RPointT<int32_t>{1000, 560}));

    screens.record(0).flags = 4;
    adapter.onWindowResized(1001, 700);
    // max(...) = 0.97222: 1244.4 x 700 -> 1244 x 700, raised to 1244 x 700.
    EXPECT_EQ(screens.viewportSize(0), (RPointT<int32_t>{1244, 700}));
}

TEST_F(RAppBaseTest, FitIsTheIdentityBeforeStart)
{
    app.shutdown();
    // The same arguments give a scale of 1.5 on a started app; after a shutdown they are ignored.
    const RAppFit fit = app.computeFit(1920, 1080, 1280, 720, false, true, true, true);
    EXPECT_FLOAT_EQ(fit.sx, 1.0f);
    EXPECT_FLOAT_EQ(fit.oy, 0.0f);
}

// Counts its own destruction, so a test can see in which frame the keep-alive list lets it go. The
// counter is held by reference and must outlive the object, which lives on after its last user is
// gone.
class TestBuffer : public RKeepAliveObject {
public:
    TestBuffer(int32_t keepAlive, int& deleted) : RKeepAliveObject(RKeepAliveList::vertexBuffers(), keepAlive), m_deleted(deleted) {}
    ~TestBuffer() override { ++m_deleted; }

private:
    int& m_deleted;
};

TEST_F(RAppBaseTest, IdleGpuObjectsAreReleasedAfterTheirKeepAliveFrames)
{
    struct Case {
        int32_t keepAlive;
        int releasedAtFrame;
    };
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 3}}) {
        int deleted = 0;
        {
            rs_ptr<TestBuffer> user(new TestBuffer(c.keepAlive, deleted));
            // Held by a user: frames go by and nothing happens.
            for (int i = 0; i < 3; ++i)
                adapter.callDrawCallback();
            EXPECT_EQ(user->keepAliveCount(), c.keepAlive);
        }
        // The user's reference is gone, but the list still holds the object. The list is shared by
        // the whole process, so a buffer left over from an earlier case would show up in this
        // count.
        EXPECT_EQ(RKeepAliveList::vertexBuffers().size(), 1u);
        int frame = 0;
        // The object goes in draw number keepAlive + 1: a value of 2 survives two draws and falls
        // in the third. The limit of 10 turns an object that is never released into a failed check
        // instead of an endless loop.
        while (deleted == 0 && frame < 10) {
            adapter.callDrawCallback();
            ++frame;
        }
        EXPECT_EQ(frame, c.releasedAtFrame) << "keep-alive " << c.keepAlive;
        EXPECT_EQ(RKeepAliveList::vertexBuffers().size(), 0u);
    }
}

TEST(RAppBaseBuiltinTest, StartMountsTheBuiltInPackage)
{
    RSystem::initialize();
    RMemfsWriter writer;
    writer.add(u"/shader_def.json", std::string("{\"shaders\":[]}"));
    const RMemfsWriter::Package package = writer.write({});
    std::vector<std::string> log;
    RecordingAdapter adapter(log);

    // Set before the app exists because start() is what mounts the package.
    RAppBase::setBuiltinPackage(package.document.data(), static_cast<int32_t>(package.document.size()));
    {
        RecordingApp app(log);
        ASSERT_TRUE(app.start(0, nullptr, &adapter));
        ASSERT_TRUE(app.builtinLoader());
        rs_ptr<RMemBlock> def = app.builtinLoader()->loadFile(u"/shader_def.json", 0, 16);
        ASSERT_TRUE(def);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(def->data()), static_cast<size_t>(def->size())),
                  "{\"shaders\":[]}");
        app.shutdown();
        EXPECT_FALSE(app.builtinLoader());
    }

    // A package whose bodies lie in another file cannot be built in; the
    // start stops there.
    RMemfsWriter::Options separate;
    separate.separateBody = true;
    const RMemfsWriter::Package split = writer.write(separate);
    RAppBase::setBuiltinPackage(split.document.data(), static_cast<int32_t>(split.document.size()));
    {
        RecordingApp app(log);
        EXPECT_FALSE(app.start(0, nullptr, &adapter));
        EXPECT_FALSE(app.isStarted());
        // Shutting down must also work after a start that failed partway.
        app.shutdown();
    }
    // The package setting is static; left in place, it would make later starts in this process
    // fail as well.
    RAppBase::setBuiltinPackage(nullptr, 0);
}

TEST(RAppBaseLifetimeTest, DestroyedWithoutShutdownStopsTheWorker)
{
    RSystem::initialize();
    std::vector<std::string> log;
    RecordingAdapter adapter(log);
    rs_ptr<RAppWorkerThread> worker;
    {
        RecordingApp app(log);
        ASSERT_TRUE(app.start(0, nullptr, &adapter));
        // The extra reference keeps the worker readable after the app is gone. That it no longer
        // runs right after the scope shows that the destructor waits for the thread and does not
        // just ask it to stop.
        worker = app.workerThread();
        ASSERT_TRUE(worker);
    }
    EXPECT_EQ(worker->stopRequested(), 1);
    EXPECT_FALSE(worker->isRunning());
}

TEST(RAppBaseBuiltinTest, StartFailsWithoutAnInitialisedAdapter)
{
    class Uninitialised : public RecordingAdapter {
    public:
        using RecordingAdapter::RecordingAdapter;
        // With this answer start() gives up without creating a worker thread.
        bool isInitialized() const override { return false; }
    };
    std::vector<std::string> log;
    Uninitialised adapter(log);
    RecordingApp app(log);
    EXPECT_FALSE(app.start(0, nullptr, &adapter));
    EXPECT_FALSE(app.workerThread());
    app.shutdown();
}

} // namespace
