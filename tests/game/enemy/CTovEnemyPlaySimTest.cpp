/*
 * Plays a whole catch in the simulated game: a bot hooks a creature, reels it in, and the creature
 * is gone from the active list. setupField writes the enemy table and the field into the
 * simulation's root, which has to happen before start(). The run is judged by the end state and by
 * the text trace, which keeps the states passed on the way.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/enemy/CTovEnemy.h"
#include "tests/support/EnemySetupBuilder.h"
#include "tests/support/playsim/HookReelBot.h"
#include "tests/support/playsim/PlaySim.h"
#include "tests/support/playsim/PlaySimMaps.h"

namespace {

using qx::test::EnemySetupBuilder;
using qx::test::HookReelBot;
using qx::test::PlaySim;
using qx::test::playsim::block;
using qx::tools::ColBuilder;

constexpr int32_t kCreature = 5;

// A floor with her start at 0 and one creature facing right at x 4, whose
// lure box reaches back toward her.
void setupField(PlaySim& sim)
{
    EnemySetupBuilder table;
    RJsonValue record = table.add(kCreature);
    EnemySetupBuilder::numbers(record, u"StdCollPar", {0.0f, 0.3f, 0.3f, 0.3f});
    // The centre lies 2 behind the creature with a half width of 1.5, so from x 4 the box covers
    // 0.5 to 3.5.
    EnemySetupBuilder::numbers(record, u"LureCollPar", {-2.0f, 0.5f, 1.5f, 1.5f});
    EnemySetupBuilder::numbers(record, u"FldCollPar", {-0.3f, 0.0f, 0.3f, 0.6f});
    table.write(sim.root());
    ColBuilder col;
    col.bounds = {-60.0f, -40.0f, 60.0f, 40.0f};
    ColBuilder::Section ground;
    ground.shapes = {block(-30.0f, -2.0f, 30.0f, 0.0f)};
    ground.objects.push_back({0.0f, 1.0f, {}, 2, 0});
    ground.objects.push_back({4.0f, 0.0f, {}, 4, uint16_t(kCreature)});
    col.sections.push_back(ground);
    sim.addField(1, col);
}

TEST(CTovEnemyPlaySimTest, TheBotHooksWalksInAndReelsTheCreatureHome)
{
    PlaySim sim;
    setupField(sim);
    sim.start(1, 0);
    ASSERT_TRUE(sim.runToPlay());
    const CTovEnemy* creature = sim.mode()->enemies().activeList;
    ASSERT_NE(creature, nullptr);
    ASSERT_EQ(creature->getEnemyId(), kCreature);
    EXPECT_NE(sim.trace.back().find(" e 5 0 0 "), std::string::npos) << sim.trace.back();

    HookReelBot bot(sim);
    EXPECT_TRUE(bot.catchTarget(*creature, 600));
    EXPECT_EQ(sim.mode()->enemies().activeList, nullptr);
    EXPECT_EQ(sim.mode()->player().captured, nullptr);
    // The hooked and captured states are over once the catch is done, so they are looked for in
    // the trace: state -1, then -2, behind the creature's id 5.
    bool hooked = false, caught = false;
    for (const std::string& line : sim.trace) {
        hooked = hooked || line.find(" e 5 0 -1 ") != std::string::npos;
        caught = caught || line.find(" e 5 0 -2 ") != std::string::npos;
    }
    EXPECT_TRUE(hooked);
    EXPECT_TRUE(caught);
    for (const std::string& failure : sim.failures)
        ADD_FAILURE() << failure;
}

} // namespace
