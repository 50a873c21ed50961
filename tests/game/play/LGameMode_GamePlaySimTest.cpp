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

constexpr int32_t kCheckpointEvery = 20;

// The golden of the scenario, or with QX_UPDATE_GOLDENS set its new text:
// a changed behaviour then reads as a diff of the reviewed file.
void expectGolden(const std::string& name, const PlaySim& sim)
{
    const std::filesystem::path file = std::filesystem::path(QX_PLAY_GOLDENS) / (name + ".txt");
    const std::string actual = sim.checkpoints(kCheckpointEvery);
    if (std::getenv("QX_UPDATE_GOLDENS")) {
        std::ofstream(file, std::ios::binary) << actual;
        return;
    }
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

ColBuilder slopeField()
{
    return field({{{{-30.0f, -4.0f}, {30.0f, 4.0f}, {30.0f, -10.0f}, {-30.0f, -10.0f}}, 0, 0xFFFFFFFFu}}, 0.0f, 4.0f);
}

ColBuilder iceField()
{
    return field({block(-30.0f, -2.0f, 30.0f, 0.0f, 0x4)}, 0.0f, 3.0f);
}

struct Scenario {
    const char* name;
    ColBuilder (*map)();
    const char* timeline;
    int32_t steps;
};

const Scenario kScenarios[] = {
    {"land_on_slope", slopeField, "", 200},
    {"land_on_ice", iceField, "", 200},
    {"restart_hold", iceField, "140-175 hold select", 200},
    {"pause_and_back", iceField, "130 press start; 140 press start", 160},
};

void play(PlaySim& sim, const Scenario& s)
{
    sim.addField(1, s.map());
    sim.start(1, 0);
    std::string error;
    const PlaySim::Timeline timeline = PlaySim::parseTimeline(s.timeline, &error);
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
        expectGolden(s.name, sim);
    }
}

TEST(LGameMode_GamePlaySimTest, AScenarioPlayedTwiceGivesOneHash)
{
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
    sim.run({}, 130);
    sim.mode()->player().state |= CTovPlayer::kDoor;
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
    sim.setTransitionSteps(8);
    sim.start(1, 0);
    ASSERT_TRUE(sim.runToPlay());
    sim.run({}, 60);
    sim.data.nextFieldNumber = 2;
    sim.data.nextEntryNumber = 0;
    sim.data.fieldChangeRequested = 1;
    sim.run({}, 120);
    expectNoFailures(sim);
    ASSERT_NE(sim.mode(), nullptr);
    EXPECT_EQ(sim.mode()->fieldNumber(), 2);
    EXPECT_EQ(sim.mode()->state(), Mode::kStatePlay);
    expectGolden("field_exit_slow_transitions", sim);
}

TEST(LGameMode_GamePlaySimTest, TimelinesParseOrFailClearly)
{
    struct Case {
        const char* text;
        bool ok;
        size_t entries;
    };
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
    std::mt19937 random(20270101);
    for (int32_t run = 0; run < kRuns; ++run) {
        SCOPED_TRACE(run);
        std::uniform_real_distribution<float> across(-25.0f, 25.0f);
        std::uniform_real_distribution<float> size(0.5f, 6.0f);
        std::vector<ColBuilder::Shape> shapes = {block(-30.0f, -3.0f, 30.0f, -2.0f)};
        for (int32_t i = int32_t(random() % 6); i > 0; --i) {
            const float x = across(random), y = across(random) * 0.3f;
            shapes.push_back(block(x, y, x + size(random), y + size(random) * 0.3f, uint16_t(random() % 2 ? 0 : 0x4)));
        }
        PlaySim sim;
        sim.addField(1, field(shapes, across(random), 12.0f));
        sim.start(1, 0);
        const uint32_t pads[] = {0, PlaySim::kPadA, PlaySim::kPadStart, PlaySim::kPadSelect, 0x80000000u};
        for (int32_t step = 0; step < kSteps; ++step)
            sim.step(pads[random() % 5] | (random() % 8 == 0 ? PlaySim::kPadSelect : 0));
        expectNoFailures(sim);
    }
}

}
