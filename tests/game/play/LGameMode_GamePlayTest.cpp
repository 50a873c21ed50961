/*
 * Follows the play mode from loading to leaving a field: load stages, start countdown, play time,
 * endings, restart by holding select, pause and exits. A case writes the play data or the
 * heroine's state between two steps, steps the simulation, and reads back the mode's state and
 * counters, the trace and the log of opened screens. What decides how a mode begins, such as an
 * exit request or a restored play, has to be set before start(). A mode pointer is good until that
 * mode ends, so the cases ask for it again after a field change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/RLightEnvironment.h"
#include "game/app/GameCardService.h"
#include "game/app/TovPlayTables.h"
#include "tests/support/playsim/PlaySim.h"
#include "tests/support/playsim/PlaySimMaps.h"

namespace {

using qx::test::PlaySim;
using Mode = LGameMode_GamePlay;

constexpr uint32_t kSelect = PlaySim::kPadSelect;
constexpr uint32_t kStart = PlaySim::kPadStart;

// A simulation of its own on the floor field, for the cases of a table.
struct FloorPlay {
    // The field is added but nothing is started, so a case can still fill in the play data first.
    FloorPlay() { sim.addField(1, qx::test::playsim::floorField()); }
    PlaySim sim;
};

// Field 1 is the floor; the play data as a fresh game leaves it.
class LGameMode_GamePlayTest : public ::testing::Test {
protected:
    void SetUp() override { sim.addField(1, qx::test::playsim::floorField()); }

    // Needs a running mode. The check reports a null one but cannot leave early, because an ASSERT
    // does not work in a function that returns a value.
    Mode& play()
    {
        Mode* m = sim.mode();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    // Started and uncovered; the start countdown still runs.
    void startPlay(int32_t field = 1)
    {
        sim.start(field, 0);
        ASSERT_TRUE(sim.runToPlay()) << sim.trace.back();
    }
    // In play with the start countdown over.
    void startControls()
    {
        // After this the next step is the first one in which she can be controlled.
        sim.start(1, 0);
        ASSERT_TRUE(sim.runToCountdown(0));
    }
    bool opened(const std::string& what) const
    {
        for (const std::string& line : sim.screens.log) {
            if (line == "open " + what)
                return true;
        }
        return false;
    }

    PlaySim sim;
};

TEST_F(LGameMode_GamePlayTest, LoadsInStagesAndUncoversIntoPlay)
{
    sim.start(1, 0);
    ASSERT_NE(sim.mode(), nullptr);
    std::vector<int32_t> stages;
    std::vector<int32_t> states;
    // The mode is tested before play() reads it, and the step bound ends a load that gets stuck.
    while (sim.mode() && play().state() != Mode::kStatePlay && sim.stepCount() < 100) {
        sim.step();
        stages.push_back(play().loadStage());
        states.push_back(play().state());
    }
    // World, gimmicks, enemies, heroine, camp values, four empty stages,
    // the HUD, then done: one stage a step, each loader done at once.
    const std::vector<int32_t> wantStages = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11};
    // State 1 while it loads, 2 in the step that reaches the last stage, then 100 for play: twelve
    // steps in all.
    const std::vector<int32_t> wantStates = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 100};
    EXPECT_EQ(stages, wantStages);
    EXPECT_EQ(states, wantStates);
    EXPECT_EQ(sim.data.gamePlay, sim.mode());
    EXPECT_EQ(play().enemies().getFieldWorld(), &play().world()) << "the enemies loaded with the context";
    EXPECT_EQ(RLightEnvironment::getInstance().secondDirection.y, 0.5f);
    EXPECT_EQ(RLightEnvironment::getInstance().secondDirection.z, -0.5f);
    EXPECT_EQ(sim.data.areaId, 1) << "the loaded field";
    // Opening ran two steps of play in one update: the uncovering one and,
    // with no transition to wait for, the first of play.
    EXPECT_EQ(play().startCountdown(), 120 - 2);
    // The message is put together only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(sim.failures.empty()) << sim.failures.front();
}

TEST_F(LGameMode_GamePlayTest, TheStartCountdownFreezesPlayAndIsShorterAfterAnExit)
{
    struct Case {
        const char* name;
        uint8_t exitRequested;
        uint16_t countdown;
    };
    // An exit request that is still set when the mode begins picks the short countdown of 45 over
    // the 120 of a plain entry.
    for (const Case c : {Case{"entry", 0, 120}, Case{"after an exit", 1, 45}}) {
        SCOPED_TRACE(c.name);
        FloorPlay floor;
        PlaySim& local = floor.sim;
        local.data.fieldChangeRequested = c.exitRequested;
        local.data.questRunning = 1;
        local.start(1, 0);
        ASSERT_NE(local.mode(), nullptr);
        EXPECT_EQ(local.mode()->startCountdown(), c.countdown);
        EXPECT_EQ(local.data.gamePlayState, c.countdown) << "the play data's mirror";
        ASSERT_TRUE(local.runToPlay());
        EXPECT_EQ(local.data.fieldChangeRequested, 0) << "cleared once loaded";
        int32_t frozen = 0;
        // Each turn is one step in which play still stands still at its start, with the quest
        // clock at 0.
        while (local.mode()->startCountdown()) {
            EXPECT_TRUE(local.mode()->playFlags() & Mode::kPlayFrozen);
            EXPECT_EQ(local.data.questClock, 0);
            local.step();
            ++frozen;
        }
        // Two counts were already used up by the opening, so 118 of 120 or 43 of 45 are left.
        EXPECT_EQ(frozen, c.countdown - 2);
        EXPECT_FALSE(local.mode()->playFlags() & Mode::kPlayFrozen);
        // The step that takes the countdown from 1 to 0 already counts as play time.
        EXPECT_EQ(local.data.questClock, 1) << "the step that ends the countdown counts";
    }
}

TEST_F(LGameMode_GamePlayTest, TheUncoveringTransitionFollowsTheCountdownAndIsWaitedFor)
{
    struct Case {
        const char* name;
        uint8_t exitRequested;
        int32_t anime; // the transition layer's animation of kind 1, else of kind 0
    };
    constexpr int32_t kTransitionSteps = 10;
    // The same request that shortens the countdown also picks the other uncovering animation.
    for (const Case c : {Case{"entry", 0, 2}, Case{"after an exit", 1, 4}}) {
        SCOPED_TRACE(c.name);
        FloorPlay floor;
        PlaySim& local = floor.sim;
        local.setTransitionSteps(kTransitionSteps);
        local.data.fieldChangeRequested = c.exitRequested;
        local.start(1, 0);
        int32_t uncovering = 0;
        while (local.mode() && local.mode()->state() != Mode::kStatePlay && local.stepCount() < 100) {
            local.step();
            // Adds one for each step that ends in the uncovering state, so the sum has to equal
            // the length of the transition.
            uncovering += local.mode()->state() == Mode::kStateUncover;
        }
        EXPECT_EQ(local.transitionAnime(), c.anime);
        EXPECT_EQ(uncovering, kTransitionSteps) << "one step an update while it plays";
    }
}

TEST_F(LGameMode_GamePlayTest, PlayTimeCountsOnlyInAQuestAndStopsAtItsLimit)
{
    struct Case {
        const char* name;
        uint8_t quest;
        int32_t from;
        int32_t want;
    };
    // Three steps take 10 to 13 in a quest. One below the limit, the first step reaches it and the
    // other two leave it there.
    for (const Case c : {Case{"quest", 1, 10, 13}, Case{"no quest", 0, 10, 10},
                         Case{"limit", 1, LGameData::kQuestClockLimit - 1, LGameData::kQuestClockLimit}}) {
        SCOPED_TRACE(c.name);
        FloorPlay floor;
        PlaySim& local = floor.sim;
        local.data.questRunning = c.quest;
        local.start(1, 0);
        ASSERT_TRUE(local.runToCountdown(0));
        // Set after the countdown, whose last step has already moved the clock.
        local.data.questClock = c.from;
        for (int32_t i = 0; i < 3; ++i)
            local.step();
        EXPECT_EQ(local.data.questClock, c.want);
    }
}

TEST_F(LGameMode_GamePlayTest, ADeathAndADoorEndInTheRestartSubMode)
{
    struct Case {
        const char* name;
        bool door;
        uint16_t steps;
        uint16_t kind;
    };
    for (const Case c : {Case{"death", false, 60, Mode::kEndingDeath}, Case{"door", true, 180, Mode::kEndingDoor}}) {
        SCOPED_TRACE(c.name);
        FloorPlay floor;
        PlaySim& local = floor.sim;
        local.data.questRunning = 1;
        // Without this the trace would not show the sound checked below.
        local.recordSound();
        local.start(1, 0);
        ASSERT_TRUE(local.runToCountdown(0));
        // Taken before the ending starts; the clock has to read the same when it is over.
        const int32_t clock = local.data.questClock;
        if (c.door)
            local.mode()->player().state |= CTovPlayer::kDoor;
        else
            local.mode()->player().setReaction(0x2001);
        // One step both notices the ending and takes the first count off: 60 becomes 59, 180
        // becomes 179.
        local.step();
        Mode& m = *local.mode();
        EXPECT_EQ(m.endingCountdown(), c.steps - 1) << "counted in the step that saw it";
        EXPECT_EQ(m.endingKind(), c.kind);
        EXPECT_TRUE(m.playFlags() & Mode::kPlayFrozen);
        // Two conditions compared: a death has to show sound 22 in this step, a door must not.
        EXPECT_EQ(local.trace.back().find(" se 22") != std::string::npos, !c.door) << local.trace.back();
        // Starts at 1 because the step above was the first of the ending. No screen may open
        // before the full count has passed.
        for (int32_t i = 1; i < c.steps; ++i) {
            ASSERT_EQ(local.subModes(), 0) << i;
            local.step();
        }
        EXPECT_EQ(m.state(), Mode::kStateRestartCamp);
        EXPECT_EQ(local.data.questClock, clock) << "play time stands still";
        // The state is reached first; the screen itself opens one step later.
        local.step();
        EXPECT_EQ(local.subModes(), 1);
        EXPECT_EQ(local.screens.log.back(), "open restart_camp");
    }
}

TEST_F(LGameMode_GamePlayTest, TheHungerGaugeDrainsThenTheHp)
{
    // The start countdown is still running here, and the gauges drain all the same.
    startPlay();
    sim.data.gauges[0] = 3.5f;
    sim.data.gauges[1] = 0.3f;
    // HP and hunger after each step. Hunger goes first, 0.2 a step and not below 0; from the next
    // step on HP loses 1 a step and stops at 0.5.
    const float want[][2] = {{3.5f, 0.1f}, {3.5f, 0.0f}, {2.5f, 0.0f}, {1.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}};
    for (const auto& w : want) {
        sim.step();
        EXPECT_FLOAT_EQ(sim.data.gauges[0], w[0]);
        EXPECT_NEAR(sim.data.gauges[1], w[1], 1e-6f);
    }
}

TEST_F(LGameMode_GamePlayTest, HoldingSelectRestartsOnTheThirtyFirstStep)
{
    struct Case {
        const char* name;
        int32_t holdFromCountdown; // steps before the countdown ends, 0: after it
        int32_t startPressAt;      // step of the hold that also presses start, -1: none
        int32_t steps;
        bool fires;
    };
    // Thirty steps are one short. A hold begun in the countdown does not count even after 60 more
    // steps, and pressing start in the middle breaks the hold for good: select has to be let go
    // first.
    const Case cases[] = {
        {"31 steps", 0, -1, 31, true},
        {"30 steps", 0, -1, 30, false},
        {"begun in the countdown", 5, -1, 60, false},
        {"cut by start", 0, 10, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FloorPlay floor;
        PlaySim& local = floor.sim;
        local.start(1, 0);
        // Stops that many steps before the end, so the loop below holds select right up to it.
        ASSERT_TRUE(local.runToCountdown(uint16_t(c.holdFromCountdown)));
        Mode* m = local.mode();
        for (int32_t i = 0; i < c.holdFromCountdown; ++i)
            local.step(kSelect);
        bool fired = false;
        for (int32_t i = 0; i < c.steps && !fired; ++i) {
            local.step(kSelect | (i == c.startPressAt ? kStart : 0));
            // The pointer is compared before it is read, because a mode that was replaced must not
            // be touched.
            fired = local.mode() != m || m->state() == Mode::kStateRestart;
            // Start opened the pause; this extra step lets it pass with select still held.
            if (i == c.startPressAt)
                local.step(kSelect);
            if (!fired && m->holdCounter() > 0) {
                EXPECT_TRUE(m->restartGauge(1)->isVisible());
            }
        }
        EXPECT_EQ(fired, c.fires);
        if (c.fires) {
            EXPECT_EQ(m->holdCounter(), 31);
            // The firing step does not redraw the gauge, so counter 31 stands beside the width
            // drawn at 30.
            EXPECT_EQ(m->restartGauge(1)->width(), 114) << "the fill of the thirtieth step";
            EXPECT_EQ(m->state(), Mode::kStateRestart);
        }
    }
}

TEST_F(LGameMode_GamePlayTest, ARestartWithARestartPointRequestsTheFieldAgain)
{
    sim.data.questRunning = 1;
    // A valid restart record sends the restart back to that point instead of to the start of the
    // quest.
    sim.data.restartRecord = {0, 1, 1, 0, 0, {}, {}, 2.0f, 3.0f, 1};
    sim.recordSound();
    startControls();
    Mode* first = sim.mode();
    for (int32_t i = 0; i < 31; ++i)
        sim.step(kSelect);
    ASSERT_EQ(first->state(), Mode::kStateRestart);
    EXPECT_NE(sim.trace.back().find(" se 4"), std::string::npos) << "the chime: " << sim.trace.back();
    // The step before the firing one is silent, so the chime belongs to the thirty-first step.
    EXPECT_EQ(sim.trace[sim.trace.size() - 2].find(" se "), std::string::npos);
    // One step picks the way to restart, the next writes the requests into the play data.
    sim.step();
    EXPECT_EQ(first->state(), Mode::kStateRestartPoint);
    sim.step();
    EXPECT_EQ(sim.data.restoreFlag, 1);
    EXPECT_EQ(sim.data.fieldChangeRequested, 1);
    // The old mode has ended and there may be none for a few steps until the field is loaded
    // again.
    for (int32_t i = 0; i < 10 && !sim.mode(); ++i)
        sim.step();
    ASSERT_NE(sim.mode(), nullptr) << "a new instance";
    // The restart goes through a field change request, hence the short countdown of an exit.
    EXPECT_EQ(sim.mode()->startCountdown(), 45);
}

TEST_F(LGameMode_GamePlayTest, PauseOpensOnlyInFreePlay)
{
    struct Case {
        const char* name;
        bool countdown;
        bool dying;
        float hp;
        bool opens;
    };
    const Case cases[] = {
        {"free play", false, false, 6000.0f, true},
        {"countdown", true, false, 6000.0f, false},
        {"dying", false, true, 6000.0f, false},
        {"no HP", false, false, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FloorPlay floor;
        PlaySim& local = floor.sim;
        local.start(1, 0);
        ASSERT_TRUE(local.runToCountdown(c.countdown ? Mode::kStartCountdown : 0));
        Mode* m = local.mode();
        if (c.dying)
            m->player().state |= CTovPlayer::kDying;
        local.data.gauges[0] = c.hp;
        // Some flash left over, so that the pause has something to lift.
        m->player().hitFlash = 3;
        local.step(kStart);
        EXPECT_EQ(local.subModes(), c.opens ? 1 : 0);
        if (!c.opens)
            continue;
        // The mode moves on in the step that opens the pause. One step later the pause is closed,
        // and one more brings play back.
        EXPECT_EQ(m->state(), Mode::kStateAfterPause);
        EXPECT_EQ(m->player().hitFlash, 0) << "the hit flash is lifted";
        local.step();
        EXPECT_EQ(local.subModes(), 0);
        local.step();
        EXPECT_EQ(m->state(), Mode::kStatePlay);
    }
}

TEST_F(LGameMode_GamePlayTest, AFieldExitRequestsTheTargetUnlessSheIsDying)
{
    struct Case {
        const char* name;
        int32_t field, entry;
        bool dying;
        const char* script;
    };
    const Case cases[] = {
        {"plain exit", 1, 5, false, nullptr},
        {"table exit", 1, 1, false, "script /common/script_tat/opx3/sub/fieldtblout0101.txt 6"},
        {"dying", 1, 5, true, nullptr},
    };
    {
        SCOPED_TRACE("quest cleared");
        FloorPlay floor;
        PlaySim& local = floor.sim;
        local.data.questRunning = 1;
        local.data.goalA = 1;
        // One goal reached and the other two at -1 make the quest count as cleared. The exit
        // request and the arrival flag are then dropped and play goes on.
        local.data.goalB = local.data.goalC = -1;
        local.start(1, 0);
        ASSERT_TRUE(local.runToPlay());
        local.data.arrivalFlag = 1;
        local.data.fieldChangeRequested = 1;
        local.step();
        EXPECT_EQ(local.data.fieldChangeRequested, 0);
        EXPECT_EQ(local.data.arrivalFlag, 0);
        EXPECT_EQ(local.mode()->state(), Mode::kStatePlay);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FloorPlay floor;
        PlaySim& local = floor.sim;
        local.start(1, 0);
        ASSERT_TRUE(local.runToPlay());
        Mode* m = local.mode();
        if (c.dying)
            m->player().setReaction(0x2001);
        // Both live exits lead to field 1 and differ in the entry: 5 goes straight there, 1 plays
        // an event first.
        local.data.nextFieldNumber = c.field;
        local.data.nextEntryNumber = c.entry;
        local.data.fieldChangeRequested = 1;
        // The request is judged in this step: taken up as the exit state, or dropped while she is
        // dying.
        local.step();
        if (c.dying) {
            EXPECT_EQ(local.data.fieldChangeRequested, 0) << "dropped";
            EXPECT_EQ(m->state(), Mode::kStatePlay);
            continue;
        }
        EXPECT_EQ(m->state(), Mode::kStateFieldExit);
        // A plain exit has set the new field after this step. The table exit loads its script and
        // opens the event screen here, and needs two more steps to get as far.
        local.step();
        if (c.script) {
            ASSERT_GE(local.screens.log.size(), 2u);
            EXPECT_EQ(local.screens.log[0], c.script);
            EXPECT_EQ(local.screens.log[1], "open tat_event");
            local.step();
            local.step();
        }
        EXPECT_EQ(local.data.fieldNumber, c.field);
        EXPECT_EQ(local.data.entryNumber, c.entry);
        for (int32_t i = 0; i < 10 && !local.mode(); ++i)
            local.step();
        ASSERT_NE(local.mode(), nullptr);
        EXPECT_EQ(local.mode()->startCountdown(), 45);
    }
}

TEST_F(LGameMode_GamePlayTest, ARestoredPlayReArmsTheCurrentBuffOnceLoaded)
{
    // Item 21 arms buff 1 and timer 0.
    struct Case {
        const char* name;
        uint8_t restored;
        int32_t timer;
    };
    // An armed timer reads -1 here and an idle one 0. Holding the item is not enough: arriving the
    // normal way arms nothing.
    for (const Case c : {Case{"restored", 1, -1}, Case{"arrived", 0, 0}}) {
        SCOPED_TRACE(c.name);
        FloorPlay floor;
        PlaySim& local = floor.sim;
        local.data.restoreFlag = c.restored;
        local.data.currentItem = 21;
        local.start(1, 0);
        ASSERT_TRUE(local.runToPlay());
        // Used up by the load, so the next field does not count as restored.
        EXPECT_EQ(local.data.restoreFlag, 0);
        EXPECT_EQ(local.mode()->player().timers[1], c.timer);
        EXPECT_EQ(local.mode()->player().timers[0], c.timer);
    }
}

// The card service as far as the play mode asks it: online or not, and the
// heartbeats it was asked for.
class HeartbeatCounter final : public GameCardService {
public:
    explicit HeartbeatCounter(bool online) : m_online(online) {}
    int32_t userId() const override { return 1; }
    bool isOnlinePlay() const override { return m_online; }
    bool isFirstSlotBusy() const override { return false; }
    void requestEndGame() override {}
    // Counts requests and sends nothing, so the case can tell one heartbeat from none or several.
    void requestHeartbeat() override { ++heartbeats; }
    void updateRequests() override {}
    void update() override {}
    int32_t heartbeats = 0;

private:
    bool m_online;
};

TEST_F(LGameMode_GamePlayTest, EnteringAFieldOnlineSendsAHeartbeat)
{
    // The heartbeat is asked for while start() runs, so no step is needed. The slot is emptied
    // before the card goes out of scope, and the card outlives the simulation declared after it.
    for (const bool online : {true, false}) {
        HeartbeatCounter card(online);
        GameCardServiceSlot::install(&card);
        FloorPlay floor;
        floor.sim.start(1, 0);
        EXPECT_EQ(card.heartbeats, online ? 1 : 0) << online;
        GameCardServiceSlot::install(nullptr);
    }
}

// The top menu as the test's stand-in, so the request can be seen.
class TopMenu final : public LGameMode {};
LGameMode* makeTopMenu()
{
    return new TopMenu();
}

TEST_F(LGameMode_GamePlayTest, AnUnknownFieldEndsInTheTopMenu)
{
    LGameMode::registerCreator(Mode::kModeTopMenu, makeTopMenu);
    // Field 7 was not added to the simulation, so its load has to fail and lead to the top menu
    // instead of hanging.
    sim.start(7, 0);
    for (int32_t i = 0; i < 10 && sim.currentMode() != Mode::kModeTopMenu; ++i)
        sim.step();
    EXPECT_EQ(sim.currentMode(), Mode::kModeTopMenu);
    LGameMode::registerCreator(Mode::kModeTopMenu, nullptr);
}

TEST_F(LGameMode_GamePlayTest, AQuestStartTakesTheFieldAndMusicOfItsEntry)
{
    std::vector<TovQuestInfo> rows(1);
    rows[0].id = u"Q1";
    // With the arrival flag set, the 3 given to start() picks this entry of the quest's areas,
    // whose first number is the real field: 1. A field 3 does not exist here, so taking the 3 as a
    // field would fail.
    rows[0].areas[3] = {1, 0, 0};
    TovQuestTable::setRows(rows);
    sim.data.questRunning = 1;
    sim.data.questIndex = 0;
    sim.data.arrivalFlag = 1;
    sim.start(3, 0);
    ASSERT_NE(sim.mode(), nullptr);
    EXPECT_EQ(sim.mode()->fieldNumber(), 1);
    // The flag is used up by the lookup, so that a later field change is not taken for a quest
    // start.
    EXPECT_EQ(sim.data.arrivalFlag, 0);
    EXPECT_TRUE(sim.runToPlay());
    TovQuestTable::setRows({});
}

}
