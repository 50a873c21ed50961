/*
 * Drives the application's mode stack frame by frame and checks the exact order of the calls that
 * the modes receive. Recording modes write each call to one shared log, which the tests clear
 * between phases and compare as a whole. A request only notes the next id: the running mode ends
 * in a step, some frames pass, and a later preUpdate makes the new mode. Sub-modes lie above the
 * game mode, and the top one gets the hooks.
 */
#include "game/app/GameApp.h"

#include "engine/core/RSystem.h"
#include "engine/render/RGraphicContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Global because the modes are made by plain functions without arguments and because they write to
// it even from their destructors.
std::vector<std::string> g_log;

// Records every call the application makes, under its name.
template <class Base>
class Recording : public Base {
public:
    // A negative finishAfter never ends the mode by itself, 0 ends it in its first update and 1 in
    // its second.
    explicit Recording(std::string name, int32_t finishAfter = -1) : m_name(std::move(name)), m_finishAfter(finishAfter) {}
    ~Recording() override { record("delete"); }

    void enter() override { record("enter"); }
    void exit() override { record("exit"); }
    void onChildPushed(LMode*) override { record("onChildPushed"); }
    void suspend() override { record("suspend"); }
    void onChildPopped(LMode*) override { record("onChildPopped"); }
    void resume() override { record("resume"); }
    int32_t update() override
    {
        record("update");
        // Counted before the comparison: with a limit of 0 the first update already has 1 > 0 and
        // returns 1, which ends the mode. Otherwise the base class decides, and that is how a
        // requested change ends a waiting mode.
        ++m_updates;
        if (m_finishAfter >= 0 && m_updates > m_finishAfter)
            return 1;
        return Base::update();
    }
    void onFrame() override { record("onFrame"); }
    void onDraw() override { record("onDraw"); }

private:
    void record(const char* what) { g_log.push_back(m_name + " " + what); }

    std::string m_name;
    int32_t m_finishAfter;
    int32_t m_updates = 0;
};

using RecordingGameMode = Recording<LGameMode>;
using RecordingSubMode = Recording<LSubMode>;

// A mode that runs until a change is asked for.
LGameMode* createWaiting()
{
    // The application takes over the object; the "mode delete" entries in the log come from it.
    return new RecordingGameMode("mode");
}

// A mode that ends in its first step.
LGameMode* createFinishing()
{
    return new RecordingGameMode("mode", 0);
}

class GameModeStackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RSystem::initialize();
        // The waits of two frames that the tests expect are measured with this setting.
        context.setKeepAliveFrames(1);
        g_log.clear();
        for (int32_t id = 0; id < kGameModeCount; ++id) {
            // The title debug mode keeps its own creator, since a test below runs the real one.
            if (id != kGameModeTitleDebug)
                LGameMode::registerCreator(id, createWaiting);
        }
    }
    void TearDown() override
    {
        // The creators are registered on the class and outlive the fixture, so they are taken out
        // again, including those a test has replaced.
        for (int32_t id = 0; id < kGameModeCount; ++id) {
            if (id != kGameModeTitleDebug)
                LGameMode::registerCreator(id, nullptr);
        }
    }

    // One frame of one fixed step.
    void frame()
    {
        // preUpdate makes a requested mode, or calls onFrame on one that is already there. update
        // runs the step, and endFrame draws whichever mode is then on top.
        app.preUpdate(1.0f, 1.0f);
        app.update();
        app.endFrame(1.0f);
    }

    // The frames until `id` is current, at most 10.
    int32_t framesUntil(GameModeId id)
    {
        // The id is looked at after a whole frame, so a mode that is made and ends within one
        // frame is not seen here.
        for (int32_t frames = 1; frames <= 10; ++frames) {
            frame();
            if (app.modes().currentId() == id)
                return frames;
        }
        return -1;
    }

    // Declared ahead of app, so the context is there when the application is built and goes only
    // after it.
    RGraphicContext context;
    GameApp app;
};

TEST_F(GameModeStackTest, RequestedModeIsMadeEnteredAndSteppedAndFinishesOnRequest)
{
    EXPECT_EQ(app.modes().currentId(), kGameModeNone);
    ASSERT_TRUE(app.requestChangeMode(3));
    app.preUpdate(1.0f, 1.0f);
    ASSERT_TRUE(app.modes().currentMode());
    EXPECT_EQ(app.modes().currentMode()->modeId, 3);
    EXPECT_EQ(app.modes().currentId(), 3);
    // Making the mode uses up the request.
    EXPECT_EQ(app.modes().nextId(), kGameModeNone);
    EXPECT_EQ(g_log, (std::vector<std::string>{"mode enter"})) << "no frame hook in the frame it was made";
    app.update();
    app.endFrame(1.0f);
    app.preUpdate(1.0f, 1.0f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"mode enter", "mode update", "mode onDraw", "mode onFrame"}));

    g_log.clear();
    ASSERT_TRUE(app.requestChangeMode(5));
    app.update();
    EXPECT_EQ(g_log, (std::vector<std::string>{"mode update", "mode exit", "mode delete"}))
        << "a mode without its own steps ends in the first step after a request";
    EXPECT_EQ(app.modes().previousId(), 3);
    EXPECT_EQ(app.modes().currentId(), kGameModeNone);
    EXPECT_EQ(app.modes().modeWait(), 2);
    app.endFrame(1.0f);
    // The count of 2 is set in the step that ended the mode. Frames 1 and 2 wait, and frame 3
    // makes mode 5.
    EXPECT_EQ(framesUntil(5), 3) << "two waiting frames, then the next mode";
}

TEST_F(GameModeStackTest, ModeEndingWithoutRequestIsFollowedByInitTwoFramesLater)
{
    // Replaces the waiting creator that SetUp registered for this id.
    LGameMode::registerCreator(6, createFinishing);
    ASSERT_TRUE(app.requestChangeMode(6));
    frame();
    EXPECT_EQ(app.modes().currentId(), kGameModeNone) << "it ended in its first step";
    EXPECT_EQ(app.modes().nextId(), kGameModeInit);
    EXPECT_EQ(app.modes().previousId(), 6);
    EXPECT_EQ(framesUntil(kGameModeInit), 3);
}

TEST_F(GameModeStackTest, SecondRequestOfAStepWinsAndBadRequestsAreRefused)
{
    ASSERT_TRUE(app.requestChangeMode(3));
    frame();
    EXPECT_TRUE(app.requestChangeMode(8));
    // There is one place for the next id and no queue, so 9 overwrites 8 and mode 8 is never made.
    EXPECT_TRUE(app.requestChangeMode(9));
    for (const int32_t bad : {-1, 29, 30})
        EXPECT_FALSE(app.requestChangeMode(bad));
    // The refused ids must not have touched the request that was already waiting.
    EXPECT_EQ(app.modes().nextId(), 9);
    EXPECT_EQ(framesUntil(9), 4) << "the step that ends the mode, two waiting frames, then the next mode";
    EXPECT_FALSE(app.pushSubMode(nullptr));
    EXPECT_EQ(app.modes().subModeCount(), 0);
}

TEST_F(GameModeStackTest, SubModesSuspendTheModeBelowAndTakeItsHooks)
{
    ASSERT_TRUE(app.requestChangeMode(3));
    frame();
    g_log.clear();
    auto* first = new RecordingSubMode("first");
    ASSERT_TRUE(app.pushSubMode(first));
    ASSERT_TRUE(app.pushSubMode(new RecordingSubMode("second", 0)));
    // The mode below is suspended and told of its child before the child enters, and this repeats
    // for each further push.
    EXPECT_EQ(g_log, (std::vector<std::string>{"mode suspend", "mode onChildPushed", "first enter", "first suspend",
                                               "first onChildPushed", "second enter"}));
    g_log.clear();
    frame();
    // The popped sub-mode is deleted last, so it still exists when the one below receives it in
    // onChildPopped. It is gone by endFrame, and the draw goes to "first".
    EXPECT_EQ(g_log, (std::vector<std::string>{"second onFrame", "second update", "second exit", "first onChildPopped",
                                               "first resume", "second delete", "first onDraw"}));
    g_log.clear();
    ASSERT_TRUE(app.requestChangeMode(4));
    // A requested change asks the sub-mode to leave first. The game mode ends a frame later, when
    // nothing lies above it any more.
    EXPECT_EQ(first->exitRequested, 1);
    frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"first onFrame", "first update", "first exit", "mode onChildPopped",
                                               "mode resume", "first delete", "mode onDraw"}))
        << "the game mode gets no hook while a sub-mode is over it";
    g_log.clear();
    frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"mode onFrame", "mode update", "mode exit", "mode delete"}));
}

// A sub-mode that opens another over itself in the update in which it finishes.
class PushingSubMode final : public RecordingSubMode {
public:
    PushingSubMode(GameApp& app, LSubMode* next) : RecordingSubMode("S1", 0), m_app(app), m_next(next) {}
    int32_t update() override
    {
        // Pushed before the base update returns 1, so at the moment this mode finishes it is no
        // longer the top one.
        m_app.pushSubMode(m_next);
        return RecordingSubMode::update();
    }

private:
    GameApp& m_app;
    LSubMode* m_next;
};

TEST_F(GameModeStackTest, SubModeFinishingAsItPushesAnotherLeavesTheNewOneOnTop)
{
    ASSERT_TRUE(app.requestChangeMode(3));
    frame();
    auto* second = new RecordingSubMode("S2");
    ASSERT_TRUE(app.pushSubMode(new PushingSubMode(app, second)));
    g_log.clear();
    // Only the step is run, without the rest of the frame, so no onFrame or onDraw gets into the
    // log.
    app.update();
    // S1 is taken out from beneath S2, which still gets onChildPopped and resume although it was
    // never suspended.
    EXPECT_EQ(g_log, (std::vector<std::string>{"S1 suspend", "S1 onChildPushed", "S2 enter", "S1 update", "S1 exit",
                                               "S2 onChildPopped", "S2 resume", "S1 delete"}));
    EXPECT_EQ(app.modes().subModeCount(), 1);
    EXPECT_EQ(app.modes().topMode(), second);
    g_log.clear();
    app.update();
    EXPECT_EQ(g_log, (std::vector<std::string>{"S2 update"}));
}

TEST_F(GameModeStackTest, MissingModeKeepsItsIdWaiting)
{
    LGameMode::registerCreator(12, nullptr);
    ASSERT_TRUE(app.requestChangeMode(12));
    frame();
    EXPECT_EQ(app.modes().currentMode(), nullptr);
    // With no creator the request is kept, not dropped, and a later request can still replace it.
    EXPECT_EQ(app.modes().nextId(), 12);
    ASSERT_TRUE(app.requestChangeMode(3));
    // One frame is enough here: no mode has ended, so there is no wait to sit out.
    frame();
    EXPECT_EQ(app.modes().currentId(), 3);
}

TEST_F(GameModeStackTest, TitleDebugIsMadeAnewAfterEveryWait)
{
    ASSERT_TRUE(app.requestChangeMode(kGameModeTitleDebug));
    frame();
    // The mode was made, ended and asked for itself again, all within this single frame.
    EXPECT_EQ(app.modes().previousId(), kGameModeTitleDebug);
    EXPECT_EQ(app.modes().nextId(), kGameModeTitleDebug);
    EXPECT_EQ(framesUntil(kGameModeTitleDebug), -1) << "it ends in the frame it is made";
    ASSERT_TRUE(app.requestChangeMode(3));
    EXPECT_NE(framesUntil(3), -1);
    frame();
    EXPECT_EQ(app.modes().currentId(), 3) << "the request from outside replaced the idle mode's own";
}

TEST_F(GameModeStackTest, HalfSpeedMovesThePlayFramesEverySecondFrame)
{
    std::vector<uint64_t> frames;
    for (int32_t i = 0; i < 6; ++i) {
        app.preUpdate(0.5f, 0.5f);
        std::scoped_lock lock(app.scriptData().lock());
        frames.push_back(app.scriptData().playFrames());
    }
    // The halves add up to 0.5, 1, 1.5, 2, 2.5 and 3, and the counter shows the whole part of each
    // sum.
    EXPECT_EQ(frames, (std::vector<uint64_t>{0, 1, 1, 2, 2, 3}));
    // The length is given because the buffer is raw data and need not have a terminator after
    // these four bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(app.scriptData().bytes().data()), 4), "DSP4");
}

} // namespace
