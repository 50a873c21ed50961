/*
 * Plays scripted and random pad input through the whole play mode on small maps built in code. A
 * scenario names a map, a timeline, a number of steps and something the run must show; its trace
 * is then compared with a golden file. Other cases set off a door or a field exit themselves, test
 * the timeline parser, or check nothing but the invariants that the simulation collects as
 * failures.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "tests/support/playsim/PlaySim.h"
#include "tests/support/playsim/PlaySimMaps.h"

namespace {

using qx::test::PlaySim;
using qx::test::playsim::block;
using qx::tools::ColBuilder;
using Mode = LGameMode_GamePlay;

// Handed to checkpoints(), so it shapes the golden text: after changing it the goldens have to be
// written again.
constexpr int32_t kCheckpointEvery = 20;

// The golden of the scenario, or with QX_UPDATE_GOLDENS set its new text:
// a changed behaviour then reads as a diff of the reviewed file.
void expectGolden(const std::string& name, const PlaySim& sim)
{
    const std::filesystem::path file = std::filesystem::path(QX_PLAY_GOLDENS) / (name + ".txt");
    const std::string actual = sim.checkpoints(kCheckpointEvery);
    // It is enough that the variable exists, whatever its value. The file is then written and
    // nothing is compared, so such a run says nothing about the goldens.
    if (std::getenv("QX_UPDATE_GOLDENS")) {
        std::ofstream(file, std::ios::binary) << actual;
        return;
    }
    // Read in binary as it was written, so line ends are not translated and the text compares byte
    // for byte on each platform.
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << "no golden " << file << " (QX_UPDATE_GOLDENS=1 writes it)";
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(golden.str(), actual) << name;
}

void expectNoFailures(const PlaySim& sim)
{
    for (const std::string& failure : sim.failures)
        ADD_FAILURE() << failure;
}

// A field of one section: the shapes, her start (entry 0, facing right).
ColBuilder field(std::vector<ColBuilder::Shape> shapes, float startX, float startY)
{
    ColBuilder col;
    col.bounds = {-60.0f, -40.0f, 60.0f, 40.0f};
    ColBuilder::Section ground;
    ground.shapes = std::move(shapes);
    ground.objects.push_back({startX, startY, {}, 2, 0});
    col.sections.push_back(ground);
    return col;
}

// The top rises 8 over 60 units and passes y 0 at x 0, so she starts in the air about 4 above it.
ColBuilder slopeField()
{
    return field({{{{-30.0f, -4.0f}, {30.0f, 4.0f}, {30.0f, -10.0f}, {-30.0f, -10.0f}}, 0, 0xFFFFFFFFu}}, 0.0f, 4.0f);
}

// Surface code 0x4 makes the floor ice.
ColBuilder iceField()
{
    return field({block(-30.0f, -2.0f, 30.0f, 0.0f, 0x4)}, 0.0f, 3.0f);
}

// A floor with a ladder from it up to a ledge on the right, and a block
// on the left as high as she can reach.
ColBuilder climbField()
{
    // She starts at x 2.8, within reach of the ladder at x 3. The ledge on the right is 6 high and
    // the block on the left 1.8, the heights that the two climbing scenarios check her y against.
    ColBuilder col = field({block(-30.0f, -2.0f, 30.0f, 0.0f), block(4.0f, 0.0f, 30.0f, 6.0f),
                            block(-30.0f, 0.0f, -4.0f, 1.8f)},
                           2.8f, 1.0f);
    col.sections[0].lines.push_back({3.0f, 6.0f, 6.0f, 0});
    return col;
}

// Nothing under her start: she falls out of the field.
ColBuilder pitField()
{
    // The one block lies far to the right of her start at x 0. With the bottom at -10 she is out
    // after falling 13 units, soon enough for the scenario's 300 steps.
    ColBuilder col = field({block(20.0f, -2.0f, 30.0f, 0.0f)}, 0.0f, 3.0f);
    col.bounds.bottom = -10.0f;
    return col;
}

// Two floors either side of a wide gap under a ceiling the lure can fasten to.
ColBuilder gapField()
{
    // The gap runs from x -2 to 6 and the ceiling's underside is at y 4; she starts on the left
    // floor, 2 from the edge.
    return field({block(-30.0f, -2.0f, -2.0f, 0.0f), block(6.0f, -2.0f, 30.0f, 0.0f), block(-30.0f, 4.0f, 30.0f, 6.0f)},
                 -4.0f, 1.0f);
}

uint16_t flagsOf(const std::string& line)
{
    // Reads the four hex digits after the marker, so " fl 0012" gives 0x12. A line without the
    // marker gives 0, as if no flag were set.
    const size_t at = line.find(" fl ");
    return at == std::string::npos ? 0 : uint16_t(std::stoul(line.substr(at + 4, 4), nullptr, 16));
}

// Whether any step's trace shows all the state flags.
bool sawFlags(const PlaySim& sim, uint16_t flags)
{
    for (const std::string& line : sim.trace) {
        // All the flags have to be set in one and the same step; flags spread over several steps
        // do not count.
        if ((flagsOf(line) & flags) == flags)
            return true;
    }
    return false;
}

bool sawHangingOffTheGround(const PlaySim& sim)
{
    for (const std::string& line : sim.trace) {
        // Looks for the line in state 2 in a step where the ground flag is clear.
        if (line.find(" ln 2 ") != std::string::npos && !(flagsOf(line) & CTovPlayer::kGround))
            return true;
    }
    return false;
}

bool sawText(const PlaySim& sim, const char* text)
{
    for (const std::string& line : sim.trace) {
        // A plain substring search, so the text has to be distinct enough not to turn up in
        // another field of the trace.
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

struct Scenario {
    // Also the file name of the golden, so renaming a scenario means renaming its file.
    const char* name;
    // A function instead of a map, so that each run builds its own.
    ColBuilder (*map)();
    const char* timeline;
    int32_t steps;
    // What the run must show besides its golden.
    bool (*shows)(const PlaySim&);
};

// Play is frozen for about 130 steps: 12 for loading and uncovering, then the 118 left of the
// start countdown. Holds begun at 125 are therefore already down when she is freed, and the first
// press of start comes at 130. In restart_hold, 140 to 170 are 31 steps with both ends counted,
// just enough to fire, and the run stops soon after to catch the state that follows.
const Scenario kScenarios[] = {
    {"land_on_slope", slopeField, "", 200, [](const PlaySim& s) { return sawFlags(s, CTovPlayer::kGround); }},
    {"land_on_ice", iceField, "", 200, [](const PlaySim& s) { return sawFlags(s, CTovPlayer::kGround); }},
    {"walk_and_jump_on_slope", slopeField, "125-260 hold right; 180-186 hold jump", 300,
     [](const PlaySim& s) { return s.mode()->player().x > 3.0f && sawText(s, "play_jump"); }},
    {"walk_and_slide_on_ice", iceField, "125-200 hold right; 230-300 hold left", 320,
     [](const PlaySim& s) { return s.mode()->player().x < 3.0f; }},
    {"ladder_climb", climbField, "125-300 hold up", 320,
     [](const PlaySim& s) { return sawFlags(s, CTovPlayer::kLadder) && s.mode()->player().y > 6.0f; }},
    {"ledge_climb", climbField, "125-320 hold left; 200-206 hold jump", 340,
     [](const PlaySim& s) { return sawFlags(s, CTovPlayer::kLedge) && s.mode()->player().y > 1.8f; }},
    {"fall_out_below_the_field", pitField, "", 300,
     [](const PlaySim& s) { return sawText(s, "re 2001") && s.screens.log.front() == "open restart_camp"; }},
    // Cast up and right, fastened, she walks off the edge and swings out
    // over the gap; letting go of the button lets the line go.
    {"cast_swing_release_over_the_gap", gapField, "125-131 hold up; 125-200 hold right; 126-200 hold lure", 260,
     [](const PlaySim& s) { return sawHangingOffTheGround(s) && sawText(s, "ln 3 0004"); }},
    {"restart_hold", iceField, "140-170 hold select", 172,
     [](const PlaySim& s) { return s.mode()->state() == Mode::kStateQuestRestart; }},
    {"pause_and_back", iceField, "130 press start; 140 press start", 160,
     [](const PlaySim& s) { return s.screens.log.front() == "open pause_top" && s.mode()->state() == Mode::kStatePlay; }},
};

void play(PlaySim& sim, const Scenario& s)
{
    sim.addField(1, s.map());
    sim.start(1, 0);
    std::string error;
    const PlaySim::Timeline timeline = PlaySim::parseTimeline(s.timeline, &error);
    // A timeline with an error ends this helper before a step is run; the message says what was
    // wrong with it.
    ASSERT_TRUE(error.empty()) << error;
    sim.run(timeline, s.steps);
}

TEST(LGameMode_GamePlaySimTest, ScenariosMatchTheirGoldens)
{
    for (const Scenario& s : kScenarios) {
        SCOPED_TRACE(s.name);
        PlaySim sim;
        play(sim, s);
        expectNoFailures(sim);
        // The predicates read the mode, so it has to exist before they are called. A failure here
        // ends the whole test, with the scenarios after it.
        ASSERT_NE(sim.mode(), nullptr);
        EXPECT_TRUE(s.shows(sim)) << sim.trace.back();
        expectGolden(s.name, sim);
    }
}

TEST(LGameMode_GamePlaySimTest, AScenarioPlayedTwiceGivesOneHash)
{
    // The first simulation is still alive while the second runs, so state leaking from one into
    // the other would show. The hashes give the verdict, the traces show the step where the runs
    // part.
    PlaySim first;
    play(first, kScenarios[0]);
    PlaySim second;
    play(second, kScenarios[0]);
    EXPECT_EQ(first.hash(), second.hash());
    EXPECT_EQ(first.trace, second.trace);
}

TEST(LGameMode_GamePlaySimTest, ADoorEndsInTheRestartSubMode)
{
    PlaySim sim;
    sim.addField(1, iceField());
    sim.start(1, 0);
    ASSERT_TRUE(sim.runToPlay());
    // Gets past the 118 steps left of the countdown, so the door is met in free play.
    sim.run({}, 130);
    sim.mode()->player().state |= CTovPlayer::kDoor;
    // A door waits 180 steps before the restart screen; 200 leave room for it to open and close.
    sim.run({}, 200);
    expectNoFailures(sim);
    EXPECT_EQ(sim.screens.log, (std::vector<std::string>{"open restart_camp", "close restart_camp"}));
    expectGolden("door_restart", sim);
}

TEST(LGameMode_GamePlaySimTest, AFieldExitWaitsForSlowTransitionsIntoTheNextField)
{
    PlaySim sim;
    sim.addField(1, iceField());
    sim.addField(2, slopeField());
    // With transitions of 8 steps the exit has to wait for the cover before the field changes, and
    // again while the new field is uncovered.
    sim.setTransitionSteps(8);
    sim.start(1, 0);
    ASSERT_TRUE(sim.runToPlay());
    sim.run({}, 60);
    sim.data.nextFieldNumber = 2;
    sim.data.nextEntryNumber = 0;
    sim.data.fieldChangeRequested = 1;
    // Enough steps for covering, loading and uncovering, so that the new field is in play at the
    // end.
    sim.run({}, 120);
    expectNoFailures(sim);
    ASSERT_NE(sim.mode(), nullptr);
    EXPECT_EQ(sim.mode()->fieldNumber(), 2);
    EXPECT_EQ(sim.mode()->state(), Mode::kStatePlay);
    expectGolden("field_exit_slow_transitions", sim);
}

TEST(LGameMode_GamePlaySimTest, AFieldExitRecordSendsHerToItsFieldAndEntry)
{
    ColBuilder first = iceField();
    // An exit box round her start, to field 2, entry 0.
    first.sections[0].objects.push_back({0.0f, 1.0f, {2.0f, 2.0f}, 10, 0x0200});
    PlaySim sim;
    sim.addField(1, first);
    sim.addField(2, slopeField());
    sim.start(1, 0);
    ASSERT_TRUE(sim.runToPlay());
    const Mode* before = sim.mode();
    // Nothing writes the play data here: standing in the box has to raise the exit by itself.
    sim.run({}, 120);
    expectNoFailures(sim);
    ASSERT_NE(sim.mode(), nullptr);
    EXPECT_NE(sim.mode(), before);
    EXPECT_EQ(sim.mode()->fieldNumber(), 2);
    EXPECT_EQ(sim.data.nextEntryNumber, 0);
    EXPECT_EQ(sim.data.tableExit, 0);
    EXPECT_EQ(sim.mode()->state(), Mode::kStatePlay);
}

TEST(LGameMode_GamePlaySimTest, TimelinesParseOrFailClearly)
{
    struct Case {
        const char* text;
        bool ok;
        size_t entries;
    };
    // A single step is a range of one, and a trailing semicolon adds no entry. A reversed range, a
    // press over a range, an unknown button or a surplus word fails the whole timeline and leaves
    // no entries.
    const Case cases[] = {
        {"0-59 hold select; 60 press start", true, 2},
        {"", true, 0},
        {"5 hold a;", true, 1},
        {"60-59 hold a", false, 0},
        {"3-4 press a", false, 0},
        {"x hold a", false, 0},
        {"1 hold jumpy", false, 0},
        {"1 hold a extra", false, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        const PlaySim::Timeline timeline = PlaySim::parseTimeline(c.text, &error);
        EXPECT_EQ(error.empty(), c.ok) << c.text << ": " << error;
        EXPECT_EQ(timeline.size(), c.entries) << c.text;
    }
    // The error text is optional. Both ends of a hold are kept as written, while a press at step 3
    // also ends at 3.
    const PlaySim::Timeline t = PlaySim::parseTimeline("2-4 hold select; 3 press start");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].from, 2);
    EXPECT_EQ(t[0].to, 4);
    EXPECT_EQ(t[0].bits, PlaySim::kPadSelect);
    EXPECT_EQ(t[1].to, 3);
}

// Random pads on random maps: only the invariants are checked.
TEST(LGameMode_GamePlaySimTest, FuzzedRunsKeepTheInvariants)
{
    constexpr int32_t kRuns = 12;
    constexpr int32_t kSteps = 300;
    // A fixed seed, so a failing run number leads back to the same maps and pads within one build.
    // The distributions may give other numbers with another standard library.
    std::mt19937 random(20270101);
    for (int32_t run = 0; run < kRuns; ++run) {
        SCOPED_TRACE(run);
        std::uniform_real_distribution<float> across(-25.0f, 25.0f);
        std::uniform_real_distribution<float> size(0.5f, 6.0f);
        // The floor is there in each run; up to five blocks are added to it, about half of them
        // ice.
        std::vector<ColBuilder::Shape> shapes = {block(-30.0f, -3.0f, 30.0f, -2.0f)};
        for (int32_t i = int32_t(random() % 6); i > 0; --i) {
            const float x = across(random), y = across(random) * 0.3f;
            shapes.push_back(block(x, y, x + size(random), y + size(random) * 0.3f, uint16_t(random() % 2 ? 0 : 0x4)));
        }
        PlaySim sim;
        // Blocks reach up to 7.5 + 1.8 = 9.3 at most, so a start at 12 is clear of them.
        sim.addField(1, field(shapes, across(random), 12.0f));
        sim.start(1, 0);
        // Directions and buttons held for a while each, a pause now and then.
        const uint32_t buttons[] = {PlaySim::kPadLeft, PlaySim::kPadRight, PlaySim::kPadUp,   PlaySim::kPadDown,
                                    PlaySim::kPadJump, PlaySim::kPadLure,  PlaySim::kPadSecond, PlaySim::kPadSelect};
        // One button is flipped in about one step of six, so each of the eight stays up or down
        // for some 48 steps on average. Start is not among them and lasts a single step, about one
        // in 97.
        uint32_t held = 0;
        for (int32_t step = 0; step < kSteps; ++step) {
            if (random() % 6 == 0)
                held ^= buttons[random() % std::size(buttons)];
            sim.step(held | (random() % 97 == 0 ? PlaySim::kPadStart : 0));
        }
        expectNoFailures(sim);
    }
}

}
