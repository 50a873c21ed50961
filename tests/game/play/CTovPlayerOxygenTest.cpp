// Her oxygen and buoyancy under the water boxes' bytes: the count down, the
// drowning damage and death, the refill and the lift on entering and leaving.
#include "tests/game/play/GimmickTestFixture.h"

namespace qx::test {
namespace {

using CTovPlayerOxygenTest = GimmickTest;

TEST_F(CTovPlayerOxygenTest, OxygenRunsOutUnderWaterAndRefillsAtOnce)
{
    col.sections[0].objects = {record(kWaterRecord, 0.0f, 0.0f, 10.0f, 10.0f)};
    load();
    play.gauges[0] = 30.0f;
    player->x = player->y = 0.0f;
    player->speedY = 0.0f;
    gimmicks->updateAll();
    player->updateOxygen();
    EXPECT_EQ(player->oxygen, 1199);
    EXPECT_NEAR(player->speedY, 0.018f, 1e-6f) << "sinking .003 and the lift of entering .015";
    gimmicks->updateAll();
    player->timers[5] = 1;
    player->updateOxygen();
    EXPECT_EQ(player->oxygen, 1198);
    EXPECT_NEAR(player->speedY, 0.018f, 1e-6f) << "no sinking with timer 5";
    player->timers[5] = 0;

    // Timer 4 halves the loss: only on even walk frames.
    player->timers[4] = 1;
    for (uint32_t frame : {1u, 2u, 3u, 4u}) {
        player->walkFrames = frame;
        player->updateOxygen();
    }
    EXPECT_EQ(player->oxygen, 1196);
    player->timers[4] = 0;

    player->oxygen = 1;
    player->updateOxygen();
    EXPECT_EQ(player->oxygen, 0);
    EXPECT_FLOAT_EQ(play.gauges[0], 10.0f);
    EXPECT_EQ(player->reactionCode & 0x2000, 0);
    player->updateOxygen();
    EXPECT_FLOAT_EQ(play.gauges[0], 0.0f);
    EXPECT_EQ(player->reactionCode, 0x2004);

    // Out of the box: under water on the frame of leaving, then refilled.
    player->x = 50.0f;
    gimmicks->updateAll();
    gimmicks->updateAll();
    player->speedY = 0.0f;
    player->updateOxygen();
    EXPECT_EQ(player->oxygen, 1200);
    EXPECT_NEAR(player->speedY, -0.015f, 1e-6f);
}

} // namespace
} // namespace qx::test
