/*
 * Steps the script event mode and its sub-mode directly inside a started application, one update()
 * at a time. run() sets the event script and the mode to follow, registers the test's pad, and
 * hands application, script manager and game data to the test body. The tests set the script
 * machine's run state by hand to keep an event going or to end it. They then count updates until
 * update() returns 1 and check the mode requested next, the fades and sounds, and the values
 * cleared.
 */
#include <gtest/gtest.h>

#include "engine/input/RInputManager.h"
#include "engine/scene/RNode.h"
#include "game/app/GameApp.h"
#include "game/app/GameDaemonService.h"
#include "game/app/LGameData.h"
#include "game/screens/LGameMode_tat_event.h"
#include "game/screens/LSubMode_tat_event.h"
#include "platform/arcade/ArcadeLibrary.h"
#include "script/TatManager.h"
#include "script/TatManagerService.h"
#include "engine/fs/RPathResolver.h"
#include "tests/game/app/GameAppRun.h"
#include "tests/game/screens/CountingOverlays.h"
#include "tests/support/RecordingSound.h"
#include "tests/support/ScreenTestHarness.h"
#include "tests/support/ScriptedInput.h"

#include <algorithm>
#include <memory>

namespace {

constexpr uint32_t kStart = 0x800;
constexpr GameModeId kTopMenu = 3;
constexpr GameModeId kGamePlay = 6;
constexpr int32_t kSeEnter = 1;
constexpr int32_t kSeChime = 4;
// The transition layer's uncovering animation of kind 1.
constexpr int16_t kUncoverAnime = 2;

// The event modes stepped directly in the started application, so that the
// script manager exists; the machine never runs, a test ends the script by
// making the machine idle.
class TatEventTest : public qx::test::GameAppFsTest {
protected:
    void SetUp() override
    {
        GameAppFsTest::SetUp();
        TatManagerService::install();
        put("/common/script_tat/opx3/quest/event.txt", "end\n");
        // The UI tree gives the application its transition layer.
        qx::test::ScreenUiTree::write(root());
    }

    // Starts a new application for each call, so a test that loops over cases gets fresh script
    // and game data each time. The follow-up mode is given together with the script, before the
    // test creates its event mode.
    template <class During>
    void run(int32_t nextMode, During during)
    {
        QX_REQUIRE_GL_CONTEXT();
        qx::test::runGameApp([&](GameApp& app) {
            RInputManager::instance()->registerPlayer(0, &pad);
            ASSERT_TRUE(TatManager::setEventScript(u"/common/script_tat/opx3/quest/event.txt", nextMode));
            ASSERT_TRUE(TatManager::instance() && LGameData::instance());
            during(app, *TatManager::instance(), *LGameData::instance());
            // The input manager was given the address of the fixture's pad, so it is taken back
            // before the application ends.
            RInputManager::instance()->registerPlayer(0, nullptr);
        });
    }
    int32_t step(LMode& mode, uint32_t buttons = 0)
    {
        // Buttons are set and sampled before the update, so a press is seen by that same update.
        // The result is the update's own: 0 to go on, 1 when finished.
        pad.buttons = buttons;
        RInputManager::instance()->sampleStep(true);
        return mode.update();
    }
    // Both helpers are called after enter(), so that the state they set is the one the next update
    // finds.
    static void endScript(TatManager& manager) { manager.vm()->runState = TatVM::kIdle; }
    static void keepScript(TatManager& manager) { manager.vm()->runState = TatVM::kSuspended; }

    qx::test::ScriptedInput pad;
};

TEST_F(TatEventTest, AScriptEndingAtOnceFinishesWithoutAWait)
{
    run(kGamePlay, [&](GameApp& app, TatManager& manager, LGameData& data) {
        LGameMode_tat_event mode;
        // Values left over from an earlier event: enter() has to reset both and switch automatic
        // text feed on.
        data.eventSkip = 1;
        manager.namedValues[76] = 9;
        mode.enter();
        EXPECT_EQ(manager.namedValues[76], 0);
        EXPECT_EQ(data.eventSkip, 0);
        EXPECT_EQ(data.textAutoFeed, 1);
        endScript(manager);
        EXPECT_EQ(step(mode), 0);
        EXPECT_EQ(mode.step(), LGameMode_tat_event::kEnding);
        // The script was already idle at the first update, so there is nothing on screen to close:
        // the next update finishes without a fade or transition.
        EXPECT_EQ(mode.wait(), 0);
        EXPECT_EQ(step(mode), 1);
        EXPECT_EQ(app.modes().nextId(), kGamePlay);
    });
}

TEST_F(TatEventTest, AnEventThatRanClosesByFadeOrTransition)
{
    struct Case {
        GameModeId next;
        int32_t wait;
        bool blackFade;
    };
    for (const Case& c : {Case{kGameModeTitle, 30, true}, Case{kTopMenu, 30, true}, Case{kGamePlay, 45, false}}) {
        SCOPED_TRACE(c.next);
        run(c.next, [&](GameApp& app, TatManager& manager, LGameData&) {
            LGameMode_tat_event mode;
            mode.enter();
            keepScript(manager);
            // A few updates with the script still going make this an event that ran, which
            // therefore has to be closed visibly.
            for (int32_t n = 0; n < 3; ++n)
                step(mode);
            endScript(manager);
            step(mode);
            EXPECT_EQ(mode.wait(), c.wait);
            EXPECT_EQ(app.fade().isFading(), c.blackFade);
            // Counts the updates after the one that started the wait, including the finishing one.
            // With a wait of 30, thirty return 0 and the 31st returns 1, so the count is 31.
            int32_t updates = 1;
            while (step(mode) == 0 && updates < 100)
                ++updates;
            EXPECT_EQ(updates, c.wait + 1);
            EXPECT_EQ(app.modes().nextId(), c.next);
        });
    }
}

TEST_F(TatEventTest, StartSkipsFromTheFourthUpdateWhenAllowed)
{
    struct Case {
        GameModeId next;
        int32_t pressAt;
        bool opening;
        uint32_t buttons;
        int32_t finishedAfter; // updates after the press; -1 when not skipped
    };
    // A press on the third update is ignored and one on the fourth is taken. Button 0x2 skips only
    // in the opening event. A skip takes three updates plus the closing wait, 45 before play and
    // 30 before the top menu, but none before the title.
    const Case cases[] = {
        {kGameModeTitle, 3, false, kStart, -1},
        {kGameModeTitle, 4, false, kStart, 3},
        {kGamePlay, 4, false, kStart, 3 + 45},
        {kTopMenu, 5, false, kStart, 3 + 30},
        {kGamePlay, 4, false, 0x2, -1},
        {kGamePlay, 4, true, 0x2, 3 + 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressAt);
        run(c.next, [&](GameApp& app, TatManager& manager, LGameData& data) {
            LGameMode_tat_event mode;
            mode.enter();
            keepScript(manager);
            // Set after enter(), which clears it.
            data.eventSkip = 1;
            data.openingEvent = c.opening;
            for (int32_t n = 1; n < c.pressAt; ++n)
                step(mode);
            int32_t updates = step(mode, c.buttons) == 1 ? 1 : 0;
            if (c.finishedAfter < 0) {
                EXPECT_EQ(mode.step(), LGameMode_tat_event::kRunning);
                // Leaves only this callback; run() still takes the pad back.
                return;
            }
            for (updates = 1; step(mode) == 0 && updates < 200;)
                ++updates;
            // The loop counts the updates after the press and the added one is the press itself.
            // Before the title that makes three: the press, one that returns 0 and one that
            // returns 1.
            EXPECT_EQ(updates + 1, c.finishedAfter);
            EXPECT_EQ(app.modes().nextId(), c.next);
            EXPECT_EQ(manager.vm()->runState, TatVM::kIdle) << "the machine is cleared";
        });
    }
}

TEST_F(TatEventTest, ATimeAttackQuestClearsTheCampValuesBeforePlay)
{
    for (const uint8_t kind : {uint8_t(1), uint8_t(2)}) {
        run(kGamePlay, [&](GameApp&, TatManager& manager, LGameData& data) {
            data.questKind = kind;
            // Fills one value beyond each end of the cleared range, so the checks on 40 and 72
            // catch a range that is too wide and those on 41 and 71 one that is too narrow.
            for (int32_t i = 40; i <= 72; ++i)
                manager.namedValues[size_t(i)] = 7;
            LGameMode_tat_event mode;
            mode.enter();
            endScript(manager);
            step(mode);
            ASSERT_EQ(step(mode), 1);
            EXPECT_EQ(manager.namedValues[40], 7);
            EXPECT_EQ(manager.namedValues[41], kind == 2 ? 0 : 7);
            EXPECT_EQ(manager.namedValues[71], kind == 2 ? 0 : 7);
            EXPECT_EQ(manager.namedValues[72], 7);
        });
    }
}

// Leaves the backup records alone, so that a test can install a daemon without having any records
// set up.
class NoBackupDaemon : public GameDaemonService {
public:
    void setupBackupRecords(std::span<const uint32_t>) override {}
};

TEST_F(TatEventTest, StartWithACreditOnACreditScreenEndsAtOnce)
{
    run(kGamePlay, [&](GameApp& app, TatManager& manager, LGameData&) {
        // Requesting the title is enough to make the application count as being on a credit
        // screen.
        app.requestChangeMode(kGameModeTitle);
        ASSERT_TRUE(app.isCreditScreen());
        LGameMode_tat_event mode;
        mode.enter();
        keepScript(manager);
        EXPECT_EQ(step(mode, kStart), 0) << "no daemon, no credit";
        EXPECT_EQ(app.modes().nextId(), kGameModeTitle);
        // An update with no button releases Start, so that the next one is a new press.
        step(mode);

        NoBackupDaemon daemon;
        GameDaemonService::install(&daemon);
        qx::arcadelib::Control_addCredit(1);
        // This is the third update and skipping was not allowed, so the exit by credit depends
        // neither on the skip flag nor on the four updates a skip needs.
        EXPECT_EQ(step(mode, kStart), 1);
        // The daemon is a local object and has to be uninstalled before it goes out of scope.
        GameDaemonService::install(nullptr);
        EXPECT_EQ(app.modes().nextId(), kGamePlay);
        EXPECT_EQ(manager.vm()->runState, TatVM::kIdle) << "the machine is cleared";
    });
}

TEST_F(TatEventTest, ExitOpensTheSaveFlow)
{
    run(kGamePlay, [&](GameApp& app, TatManager&, LGameData&) {
        LGameMode_tat_event mode;
        mode.enter();
        mode.exit();
        EXPECT_EQ(app.modes().subModeCount(), 1);
    });
}

TEST_F(TatEventTest, SubModeMasksTheLayersAndSkipsOnlyWhenAllowed)
{
    for (const bool allowed : {false, true}) {
        run(kGamePlay, [&](GameApp&, TatManager& manager, LGameData& data) {
            const uint32_t before = g_activeViewMask;
            {
                LSubMode_tat_event sub;
                EXPECT_EQ(g_activeViewMask, LSubMode_tat_event::kViewMask);
                sub.enter();
                keepScript(manager);
                data.eventSkip = allowed;
                // Unlike the event mode, the sub-mode accepts the skip on its very first update.
                // It still returns 0 then and pops on the next one.
                EXPECT_EQ(step(sub, kStart), 0);
                EXPECT_EQ(sub.step(), allowed ? LSubMode_tat_event::kEnding : LSubMode_tat_event::kRunning);
                if (!allowed) {
                    endScript(manager);
                    // Noticing the end of the script takes an update of its own, so both paths
                    // need one more before the sub-mode pops.
                    EXPECT_EQ(step(sub), 0);
                }
                EXPECT_EQ(step(sub), 1) << "pops once the script has ended";
            }
            EXPECT_EQ(g_activeViewMask, before);
        });
    }
}

TEST_F(TatEventTest, TheUncoveringTransitionPlaysOnTheThirdUpdateExceptBeforeTheTitle)
{
    for (const GameModeId next : {kGamePlay, kGameModeTitle}) {
        SCOPED_TRACE(next);
        run(next, [&](GameApp& app, TatManager& manager, LGameData&) {
            ASSERT_TRUE(app.transition().layer);
            const LSsLayer& layer = *app.transition().layer;
            LGameMode_tat_event mode;
            mode.enter();
            keepScript(manager);
            // Two updates pass without the transition, and the third starts it. Before the title
            // it does not start at all.
            step(mode);
            step(mode);
            EXPECT_FALSE(app.isTransitionPlaying());
            step(mode);
            EXPECT_EQ(app.isTransitionPlaying(), next != kGameModeTitle);
            if (next != kGameModeTitle)
                EXPECT_EQ(layer.anime(), kUncoverAnime);
        });
    }
}

TEST_F(TatEventTest, ASkipSoundsEnterBeforeTheTitleElseTheChime)
{
    struct Case {
        GameModeId next;
        int32_t heard, silent;
    };
    for (const Case& c : {Case{kGameModeTitle, kSeEnter, kSeChime}, Case{kGamePlay, kSeChime, kSeEnter}}) {
        SCOPED_TRACE(c.next);
        run(c.next, [&](GameApp&, TatManager& manager, LGameData& data) {
            auto sound = std::make_unique<qx::test::RecordingSound>(root());
            // Paths resolved before the recorder was made could still be in the cache, so it is
            // emptied. The take() that follows drops sounds already recorded.
            RPathResolver::clearCache();
            sound->take();
            LGameMode_tat_event mode;
            mode.enter();
            keepScript(manager);
            data.eventSkip = 1;
            // Four updates without a button, so the press falls on the fifth, where a skip is
            // accepted.
            for (int32_t n = 0; n < 4; ++n)
                step(mode);
            step(mode, kStart);
            step(mode);
            const std::vector<int32_t> played = sound->take();
            // Other sounds may be played as well, so the list is searched for the expected one and
            // for the one that must be absent.
            EXPECT_NE(std::find(played.begin(), played.end(), c.heard), played.end());
            EXPECT_EQ(std::find(played.begin(), played.end(), c.silent), played.end());
        });
    }
}

TEST_F(TatEventTest, TheEventsEndClearsThePlayTimeLimitTheStartExitDoesNot)
{
    run(kGamePlay, [&](GameApp& app, TatManager& manager, LGameData&) {
        // One counter covers both parts of the test. The ordinary end raises it to 1, and it has
        // to stay there when the second event is left with Start and a credit.
        qx::test::CountingOverlays overlays;
        LGameMode_tat_event mode;
        mode.enter();
        endScript(manager);
        step(mode);
        ASSERT_EQ(step(mode), 1);
        EXPECT_EQ(overlays.cleared, 1);

        // Puts the application on a credit screen again, as leaving at once with Start requires.
        app.requestChangeMode(kGameModeTitle);
        NoBackupDaemon daemon;
        GameDaemonService::install(&daemon);
        qx::arcadelib::Control_addCredit(1);
        LGameMode_tat_event again;
        again.enter();
        keepScript(manager);
        EXPECT_EQ(step(again, kStart), 1);
        GameDaemonService::install(nullptr);
        EXPECT_EQ(overlays.cleared, 1);
    });
}

}
