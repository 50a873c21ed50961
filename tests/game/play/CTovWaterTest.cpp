// Water boxes made from hit-map records: the manager's load, the lookup,
// the heroine's under-water bytes and the splash of a crossing body.
#include "game/play/gimmick/TovWaterContact.h"
#include "tests/game/play/GimmickTestFixture.h"

namespace qx::test {
namespace {

using CTovWaterTest = GimmickTest;

TEST_F(CTovWaterTest, LoadCreatesWaterAndKeepsTheFirstFourDoorParameters)
{
    col.sections[0].objects = {record(kWaterRecord, 0.0f, 0.0f, 2.0f, 1.0f, 0)};
    // Five doors carry 0x100 to 0x500, one more than the manager keeps, so the last one must be
    // left out.
    for (uint16_t i = 1; i <= 5; ++i)
        col.sections[1].objects.push_back(record(kDoorRecord, float(i), 0.0f, 0.0f, 0.0f, uint16_t(0x100 * i)));
    col.sections[1].objects.push_back(record(kWaterRecord, 10.0f, 0.0f, 1.0f, 1.0f, 7));
    load();
    EXPECT_EQ(gimmicks->loadStep(), 5);
    EXPECT_EQ(gimmicks->doorParameters(), (std::array<uint16_t, 4>{0x100, 0x200, 0x300, 0x400}));
    const std::vector<CTovWater*> list = waters();
    ASSERT_EQ(list.size(), 2u);
    // Newest first: the second section's plate water heads the list.
    EXPECT_EQ(list[0]->section, 1);
    // The parameter picks the look: 7 gives plate water here and 0 gives water that ripples.
    EXPECT_FALSE(list[0]->isRipple());
    EXPECT_EQ(list[1]->section, 0);
    EXPECT_TRUE(list[1]->isRipple());
    EXPECT_EQ(list[1]->record, world->hitMap().getObject(0, 0));
    EXPECT_EQ(gimmicks->nextOfKind(nullptr, -1), list[0]);
    // Once loading is done, another call answers 1 even with an empty context.
    EXPECT_EQ(gimmicks->load({}), 1);

    gimmicks->releaseAll();
    EXPECT_EQ(gimmicks->loadStep(), 0);
    EXPECT_EQ(gimmicks->nextOfKind(nullptr, -1), nullptr);
}

TEST_F(CTovWaterTest, ScreenFogNeedsTheWaterResources)
{
    struct Case {
        uint16_t kind;
        uint32_t bits;
    };
    for (const Case& c : {Case{34, 0x10000}, Case{37, 0xf0000}, Case{38, 0x100000}, Case{5, 0x1}, Case{27, 0x80},
                          Case{39, 0}, Case{3, 0}}) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(CTovGimmickManager::neededBits(c.kind), c.bits);
    }
    // Kind 37 needs 0xf0000, which contains the 0x10000 of the water kind 34. The water resources
    // are therefore asked for although no water object is made.
    col.sections[0].objects = {record(37, 0.0f, 0.0f, 1.0f, 1.0f)};
    load();
    EXPECT_TRUE(gimmicks->neededSet() & CTovGimmickManager::kNeedWater);
    EXPECT_TRUE(waters().empty());
}

TEST_F(CTovWaterTest, FindWaterAtTakesTheBorder)
{
    // The sizes are halves, so the box spans x -1 to 3 and y 1 to 3. Points on the edge or a
    // corner count as inside, and 0.01 beyond is outside.
    col.sections[0].objects = {record(kWaterRecord, 1.0f, 2.0f, 2.0f, 1.0f)};
    load();
    CTovWater* water = waters().at(0);
    struct Case {
        float x, y;
        bool inside;
    };
    for (const Case& c : {Case{1.0f, 2.0f, true}, Case{3.0f, 3.0f, true}, Case{-1.0f, 1.0f, true},
                          Case{3.01f, 2.0f, false}, Case{1.0f, 0.99f, false}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(gimmicks->findWaterAt(c.x, c.y), c.inside ? water : nullptr);
    }
}

TEST_F(CTovWaterTest, TouchingBoxesOfOneSectionKeepHerUnderWater)
{
    // Two boxes side by side in section 0, a third touching one in section 1.
    col.sections[0].objects = {record(kWaterRecord, -1.0f, 0.0f, 1.0f, 1.0f),
                               record(kWaterRecord, 1.0f, 0.0f, 1.0f, 1.0f, 3)};
    col.sections[1].objects = {record(kWaterRecord, 3.0f, 0.0f, 1.0f, 1.0f)};
    load();
    EXPECT_EQ(stepAt(-5.0f, 0.0f), 0);
    // The boxes span x -2 to 0, 0 to 2 and 2 to 4. The walk below crosses the shared edge at 0 in
    // steps of 0.05, and the byte must not drop there.
    EXPECT_EQ(stepAt(-1.5f, 0.0f), 1);
    EXPECT_EQ(player->underWaterBefore, 0);
    for (float x = -1.5f; x < 1.9f; x += 0.05f)
        EXPECT_EQ(stepAt(x, 0.0f), 1) << x;
    // Into the other section's box: the first box lets go one frame after.
    EXPECT_EQ(stepAt(2.5f, 0.0f), 1);
    // This x is already inside the third box, yet the byte falls to 0 for one frame as the old box
    // lets go; the new one takes hold on the next step.
    EXPECT_EQ(stepAt(2.6f, 0.0f), 0);
    EXPECT_EQ(stepAt(2.7f, 0.0f), 1);
    // Out into the dry: still under water on the frame of leaving.
    EXPECT_EQ(stepAt(8.0f, 0.0f), 1);
    EXPECT_EQ(stepAt(8.0f, 0.0f), 0);
    // The byte from the step before is kept beside the current one, so leaving shows as 1 before
    // and 0 now.
    EXPECT_EQ(player->underWaterBefore, 1);
}

TEST_F(CTovWaterTest, SplashNeedsSpeedAndCoolsDown)
{
    col.sections[0].objects = {record(kWaterRecord, 0.0f, -1.0f, 2.0f, 1.0f),
                               record(kWaterRecord, 4.0f, -1.0f, 1.0f, 1.0f, 1)};
    load();
    // Taking the recorded ids empties the list, so sounds from loading cannot count as splashes.
    sound->take();
    float body[16] = {};
    // Elements 12 and 13 of the matrix are the x and y translation. The first update, at speed 0,
    // tells the contact which side of the surface the body is on; without it the second would have
    // no crossing to find.
    auto cross = [&](TovWaterContact& contact, float x, float fromY, float toY, float speed) {
        body[12] = x;
        body[13] = fromY;
        contact.update(0.0f, body, 1);
        body[13] = toY;
        return contact.update(speed, body, 1);
    };
    struct Case {
        float speed;
        int32_t splash;
    };
    // The size of the speed counts and not its sign: 0.039 is silent either way, 0.04 is just
    // enough.
    for (const Case& c : {Case{0.039f, 0}, Case{-0.039f, 0}, Case{0.04f, 1}, Case{-0.1f, 1}, Case{0.5f, 1}}) {
        SCOPED_TRACE(c.speed);
        TovWaterContact contact{world.get(), gimmicks.get()};
        EXPECT_EQ(cross(contact, 0.5f, 0.5f, -0.5f, c.speed), c.splash);
        const std::vector<int32_t> ids = sound->take();
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 13), c.splash);
    }

    TovWaterContact contact{world.get(), gimmicks.get()};
    EXPECT_EQ(cross(contact, 0.5f, 0.5f, -0.5f, 0.2f), 1);
    int32_t frames = 1;
    // Up and down again within the cool-down: silent.
    for (; frames < 13; ++frames) {
        // Odd frames put the body above the surface at y 0 and even ones below. The loop ends on
        // frame 12, below, so the 13th update lifts it silently and the 14th brings it down with a
        // splash.
        body[13] = frames % 2 ? 0.5f : -0.5f;
        EXPECT_EQ(contact.update(0.2f, body, 1), 0) << frames;
    }
    body[13] = 0.5f;
    EXPECT_EQ(contact.update(0.2f, body, 1), 0);
    body[13] = -0.5f;
    EXPECT_EQ(contact.update(0.2f, body, 1), 1);

    // Plate water is water for the contact but never ripples; it still
    // sounds.
    TovWaterContact plate{world.get(), gimmicks.get()};
    EXPECT_EQ(cross(plate, 4.0f, 0.5f, -0.5f, 0.2f), 1);

    // With no world or gimmicks the same crossing answers 0.
    TovWaterContact unbound;
    EXPECT_EQ(cross(unbound, 0.5f, 0.5f, -0.5f, 0.2f), 0);
}

TEST_F(CTovWaterTest, SheSplashesIntoWaterAndLosesOxygenThere)
{
    col.sections[0].objects = {record(kWaterRecord, 0.0f, -10.0f, 4.0f, 8.0f)};
    load();
    ASSERT_EQ(player->setup({world.get(), nullptr, player.get(), nullptr, gimmicks.get()}, 0), 1);
    // The box spans y -18 to -2, so she starts 3 units above the surface and falls in.
    player->x = 0.0f;
    player->y = 1.0f;
    sound->take();
    int32_t splashes = 0, frames = 0;
    // The frame cap ends the loop if she stops sinking before y -10.
    for (; frames < 120 && player->y > -10.0f; ++frames) {
        // She moves first and the water then looks at her new position, so both calls belong in
        // each frame and in this order.
        player->update(0);
        gimmicks->updateAll();
        const std::vector<int32_t> ids = sound->take();
        splashes += int32_t(std::count(ids.begin(), ids.end(), 13));
    }
    EXPECT_EQ(splashes, 1);
    EXPECT_EQ(player->underWater, 1);
    EXPECT_LT(player->oxygen, 1200);
}

} // namespace
} // namespace qx::test
