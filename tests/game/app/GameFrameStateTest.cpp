/*
 * Checks the per-frame state that the application keeps beside its modes: fast-forward speed, the
 * countdown, the credit screen decision and the story script step. Helpers are tested alone where
 * possible, then through preUpdate or updateModes to show when the application calls them.
 * Creators, query and script slots, the view mask and the fast-forward flag are shared by the
 * whole process, so tests that change them put them back. A requested mode becomes current in the
 * next preUpdate, which is why tests call it right after requestChangeMode.
 */
#include "game/app/GameApp.h"
#include "game/app/GameCreditQueries.h"
#include "game/app/GameStoryFastForward.h"
#include "game/app/GameStoryScript.h"

#include "engine/core/RSystem.h"
#include "layout/LLayer.h"

#include <gtest/gtest.h>

namespace {

TEST(GameFastForwardTest, SpeedFollowsTheStoryPermissionHoldAndButton)
{
    struct Case {
        bool story, enabled, hold, button, doubleSpeed;
        float rate, expected;
    };
    // Each of the first four rows breaks one condition, so the speed stays at 1. The last four
    // meet them all: the rate of 3 is used as it is, a double speed request replaces it with 2,
    // and rates outside the range are clamped, 500 to 100 and 0 to 0.01.
    const Case cases[] = {
        {false, true, false, true, false, 3.0f, 1.0f},  {true, false, false, true, false, 3.0f, 1.0f},
        {true, true, true, true, false, 3.0f, 1.0f},    {true, true, false, false, false, 3.0f, 1.0f},
        {true, true, false, true, false, 3.0f, 3.0f},   {true, true, false, true, true, 3.0f, 2.0f},
        {true, true, false, true, false, 500.0f, 100.0f}, {true, true, false, true, false, 0.0f, 0.01f},
    };
    for (const Case& c : cases) {
        GameFastForward ff;
        ff.enabled = c.enabled;
        ff.hold = c.hold;
        ff.rate = c.rate;
        ff.doubleSpeedRequest = c.doubleSpeed;
        EXPECT_FLOAT_EQ(ff.frameSpeed(c.story, c.button), c.expected) << c.story << c.enabled << c.hold << c.button;
        EXPECT_EQ(GameStoryFastForward::isActive(), c.story && c.enabled && !c.hold && c.button);
        EXPECT_FALSE(ff.doubleSpeedRequest) << "the request is used up";
    }
    // The last row left the shared flag active, so it is cleared before anything else reads it.
    GameStoryFastForward::setActive(false);
    GameFastForward ff;
    ff.hold = true;
    // The hold survives a step given false and is released by a step given true.
    ff.step(false);
    EXPECT_TRUE(ff.hold);
    ff.step(true);
    EXPECT_FALSE(ff.hold);
}

TEST(GameFastForwardTest, WithoutTheStoryViewTheFrameRunsAtNormalSpeed)
{
    RSystem::initialize();
    GameApp app;
    app.fastForward().enabled = true;
    app.fastForward().rate = 4.0f;
    // The multiplier starts away from 1 so that the check proves preUpdate wrote it. View mask 1
    // leaves the story bit clear, which outweighs the enabled fast-forward.
    app.setSpeedMultiplier(3.0f);
    pushViewMask(1u);
    app.preUpdate(1.0f, 1.0f);
    popViewMask();
    EXPECT_FLOAT_EQ(app.speedMultiplier(), 1.0f);
    EXPECT_FALSE(GameStoryFastForward::isActive());
}

class TimedMode final : public LGameMode {
public:
    void onTimeUp() override { ++timeUps; }
    int32_t timeUps = 0;
};

// Points at the mode created last, so that a test can read its counter while the application still
// runs it. It does not own the mode.
TimedMode* g_timed = nullptr;

LGameMode* createTimed()
{
    g_timed = new TimedMode();
    return g_timed;
}

class TestLayer final : public LLayer {
public:
    TestLayer() : LLayer(0, 0) {}
};

TEST(GameCountdownTest, SecondsOffsetsAndRunningOut)
{
    struct Case {
        int32_t frames;
        const char16_t* text;
        float x;
    };
    // The counter drops by one before the text is made, and 60 frames count as a second: 600
    // becomes 599 and shows 9, while 601 becomes 600 and shows 10. One digit is placed at 100 - 26
    // = 74 and two digits at 100 - 46 = 54; the height is 50 - 21 = 29 for both.
    for (const Case& c : {Case{600, u"9", 74.0f}, Case{1800, u"29", 54.0f}, Case{601, u"10", 54.0f}}) {
        GameCountdown countdown;
        countdown.counter = c.frames;
        countdown.x = 100.0f;
        countdown.y = 50.0f;
        countdown.frameLayer = new TestLayer();
        countdown.textLayer = new LAnimeTextLayer(0, 0, nullptr);
        countdown.frameLayer->setVisible(false);
        EXPECT_FALSE(countdown.step());
        EXPECT_EQ(countdown.textLayer->text(), c.text);
        EXPECT_FLOAT_EQ(countdown.textLayer->x(), c.x);
        EXPECT_FLOAT_EQ(countdown.textLayer->y(), 29.0f);
        EXPECT_TRUE(countdown.frameLayer->isVisible());
    }
    GameCountdown countdown;
    // From 2, the first step leaves 1 and the second reaches 0 and reports it. Later steps report
    // nothing, so a caller sees the end once. No frame layer is set here, and the countdown has to
    // work without it.
    countdown.counter = 2;
    countdown.textLayer = new LAnimeTextLayer(0, 0, nullptr);
    EXPECT_FALSE(countdown.step());
    EXPECT_TRUE(countdown.step()) << "the frame it reaches 0";
    EXPECT_FALSE(countdown.step());
    EXPECT_FALSE(countdown.textLayer->isVisible());
}

TEST(GameCountdownTest, RunningOutInACardModeCallsTimeUpOnce)
{
    RSystem::initialize();
    for (const GameModeId id : {kGameModeCardAccessCodeConfirm, kGameModeCardReader, GameModeId{3}}) {
        LGameMode::registerCreator(id, createTimed);
        GameApp app;
        ASSERT_TRUE(app.requestChangeMode(id));
        app.preUpdate(1.0f, 1.0f);
        ASSERT_EQ(app.modes().currentId(), id);
        app.countdown().counter = 3;
        // Six frames run a counter of 3 well past zero, so a repeated call would show up as more
        // than one. Mode 3 is not a card mode and must get no call at all.
        for (int32_t i = 0; i < 6; ++i)
            app.preUpdate(1.0f, 1.0f);
        EXPECT_EQ(g_timed->timeUps, id == 3 ? 0 : 1) << "mode " << id;
        LGameMode::registerCreator(id, nullptr);
    }
}

class FakeQueries final : public GameCreditQueries {
public:
    GameModeId eventReturnModeId() const override { return returnId; }
    int32_t cardReaderStep() const override { return step; }
    bool isCardHeld() const override { return cardHeld; }
    bool isContinueOfferShown() const override { return continueShown; }

    GameModeId returnId = kGameModeNone;
    int32_t step = 0;
    bool cardHeld = false;
    bool continueShown = false;
};

LGameMode* createPlain()
{
    return new LGameMode();
}

TEST(GameCreditScreenTest, ByModeEventReturnCardAndNextId)
{
    RSystem::initialize();
    struct Case {
        GameModeId current;
        GameModeId returnId;
        int32_t step;
        bool cardHeld;
        bool continueShown;
        bool expected;
    };
    // Modes 7 and 8 count by themselves. Mode 11 stops counting when a card is held at step 18,
    // though not at step 17. Mode 4 depends on the event return mode, where 8 counts and 6 does
    // not, and mode 6 depends on the continue offer.
    const Case cases[] = {
        {7, 29, 0, false, false, true},  {8, 29, 0, false, false, true},   {11, 29, 18, false, false, true},
        {11, 29, 18, true, false, false}, {11, 29, 17, true, false, true},  {4, 8, 0, false, false, true},
        {4, 6, 0, false, false, false},  {6, 29, 0, false, false, false},  {6, 29, 0, false, true, true},
    };
    for (const Case& c : cases) {
        FakeQueries queries;
        queries.returnId = c.returnId;
        queries.step = c.step;
        queries.cardHeld = c.cardHeld;
        queries.continueShown = c.continueShown;
        // The slot is given the address of a local of this pass, so it is emptied before the pass
        // ends.
        GameCreditQuerySlot::install(&queries);
        LGameMode::registerCreator(c.current, createPlain);
        GameApp app;
        ASSERT_TRUE(app.requestChangeMode(c.current));
        app.preUpdate(1.0f, 1.0f);
        EXPECT_EQ(app.isCreditScreen(), c.expected) << "mode " << c.current << " step " << c.step;
        LGameMode::registerCreator(c.current, nullptr);
        GameCreditQuerySlot::install(nullptr);
    }
    GameApp app;
    EXPECT_FALSE(app.isCreditScreen());
    // No preUpdate follows, so the requested mode is still pending when the screen is judged.
    ASSERT_TRUE(app.requestChangeMode(kGameModeBootLogo));
    EXPECT_TRUE(app.isCreditScreen()) << "between modes the next id counts";
    ASSERT_TRUE(app.requestChangeMode(kGameModeCardReader));
    EXPECT_TRUE(app.isCreditScreen()) << "no card reader installed: no card held";
}

} // namespace

namespace {

class RecordingScript final : public GameStoryScript {
public:
    int32_t state() const override { return machineState; }
    bool hasPendingJump() const override { return pendingJump; }
    void clearPendingJump() override { pendingJump = false; }
    std::u16string currentPictureLabel() const override { return u"scene_02"; }
    // The label is narrowed character by character, which keeps its text only for ASCII labels
    // such as the one above.
    void jumpTo(const std::u16string& label) override { calls.push_back("jump " + std::string(label.begin(), label.end())); }
    bool isWaiting() const override { return true; }
    void clearWaits() override { calls.push_back("clear waits"); }
    void run() override { calls.push_back("run"); }
    void stepPictures() override { calls.push_back("pictures"); }

    int32_t machineState = kStateRunning;
    bool pendingJump = true;
    std::vector<std::string> calls;
};

TEST(GameStoryScriptTest, RunsOnlyWhileTheStoryViewIsSelected)
{
    RSystem::initialize();
    RecordingScript script;
    GameStoryScriptSlot::install(&script);
    GameApp app;
    pushViewMask(1u);
    app.updateModes();
    EXPECT_TRUE(script.calls.empty()) << "bit 19 clear: no story step";
    popViewMask();

    pushViewMask(1u << 19);
    app.updateModes();
    // A pending jump is carried out before the script runs, and pictures step last. It has to be
    // cleared on the way, or the next step would jump again.
    EXPECT_EQ(script.calls, (std::vector<std::string>{"jump scene_02", "run", "pictures"}));
    script.calls.clear();
    // With fast-forward active the waits are dropped, and with the state no longer running the
    // script is not run, yet the pictures still step.
    GameStoryFastForward::setActive(true);
    script.machineState = 2;
    app.updateModes();
    EXPECT_EQ(script.calls, (std::vector<std::string>{"clear waits", "pictures"}));
    GameStoryFastForward::setActive(false);
    popViewMask();
    GameStoryScriptSlot::install(nullptr);
}

} // namespace
