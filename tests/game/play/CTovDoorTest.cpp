// Doors: the heroine opens them, they sound once each way, locked ones
// wait for their unlock effect, and they ride their section.
#include "game/play/gimmick/CTovDoor.h"
#include "tests/game/play/GimmickTestFixture.h"

namespace qx::test {
namespace {

using CTovDoorTest = GimmickTest;

// Collects the doors by handing the last one found back to nextOfKind; null starts the walk and
// null ends it. The cast relies on kDoor being asked for. The walk meets later records first, so
// the door of record 0 is at the back of the list.
std::vector<CTovDoor*> doors(const CTovGimmickManager& gimmicks)
{
    std::vector<CTovDoor*> out;
    for (CTovGimmickBase* g = gimmicks.nextOfKind(nullptr, CTovGimmickBase::kDoor); g;
         g = gimmicks.nextOfKind(g, CTovGimmickBase::kDoor))
        out.push_back(static_cast<CTovDoor*>(g));
    return out;
}

TEST_F(CTovDoorTest, FiveDoorsExistAndOpenOnceWithOneSoundEachWay)
{
    for (uint16_t i = 0; i < 5; ++i)
        col.sections[0].objects.push_back(record(kDoorRecord, float(i) * 0.5f, 0.0f, 0.0f, 0.0f, i));
    load();
    const std::vector<CTovDoor*> list = doors(*gimmicks);
    ASSERT_EQ(list.size(), 5u);
    CTovDoor* door = list.back();
    EXPECT_EQ(door->record, world->hitMap().getObject(0, 0));
    // Drops whatever was played up to now, so the loop below hears only the door.
    sound->take();

    gimmicks->openDoor(world->hitMap().getObject(0, 0));
    std::vector<int32_t> heard;
    for (int32_t frame = 0; frame < 100; ++frame) {
        // A second request while the door is still moving must neither restart it nor sound again.
        if (frame == 30)
            gimmicks->openDoor(door->record);
        gimmicks->updateAll();
        // Packs frame and sound into one number: 24 is sound 24 at frame 0, and 7225 is sound 25
        // at frame 72. This works for ids below 100.
        for (int32_t id : sound->take())
            heard.push_back(frame * 100 + id);
    }
    EXPECT_EQ(heard, (std::vector<int32_t>{24, 72 * 100 + 25}));
    // Opening goes by record, so a door of another record stays untouched.
    EXPECT_EQ(list[0]->flags, 0);

    // More updates than the 65536 values of a 16-bit counter, so a counter that wrapped round and
    // set the door off again would be heard.
    for (int32_t frame = 0; frame < 70000; ++frame)
        gimmicks->updateAll();
    for (int32_t frame = 0; frame < 100; ++frame) {
        gimmicks->updateAll();
        EXPECT_TRUE(sound->take().empty()) << frame;
    }
}

TEST_F(CTovDoorTest, SheOpensTheDoorSheEntersButNoLockedOne)
{
    col.sections[0].shapes.push_back({{{-20.0f, 0.0f}, {20.0f, 0.0f}, {20.0f, -1.0f}, {-20.0f, -1.0f}}, 0, 0xFFFFFFFFu});
    // Bit 0x10 in the param makes the second door a locked one; the first does not have it.
    col.sections[0].objects = {record(kDoorRecord, 1.0f, 0.0f, 0.0f, 0.0f, 0x0001),
                               record(kDoorRecord, 5.0f, 0.0f, 0.0f, 0.0f, 0x0012)};
    load();
    ASSERT_EQ(player->setup({world.get(), nullptr, player.get(), nullptr, gimmicks.get()}, 0), 1);
    const std::vector<CTovDoor*> list = doors(*gimmicks);
    ASSERT_EQ(list.size(), 2u);
    CTovDoor* locked = list[0];
    CTovDoor* open = list[1];
    // Puts her at x with a cleared state, lets five updates without input settle her on the
    // ground, then presses up once and reports whether she went into the door.
    auto tryDoorAt = [&](float x) {
        player->x = x;
        player->y = CTovPlayer::kFeet;
        player->state = 0;
        for (int32_t i = 0; i < 5; ++i)
            player->update(0);
        player->update(CTovPlayer::kUp);
        return (player->state & CTovPlayer::kDoor) != 0;
    };
    EXPECT_FALSE(tryDoorAt(4.9f));
    EXPECT_EQ(locked->flags, CTovDoor::kPending);
    EXPECT_TRUE(tryDoorAt(0.9f));
    EXPECT_EQ(open->flags, CTovDoor::kOpened);
    // Only the player has been updated, not the gimmicks, so the opened door has not advanced yet.
    EXPECT_EQ(open->frame, 0);
}

TEST_F(CTovDoorTest, LockedDoorsWaitForTheirUnlockEffect)
{
    // 0x0011 and 0x0013 carry the lock bit 0x10, while 0x0002 does not. Later records come first
    // in the list, so list[0] is the door of 0x0013, with id 3.
    col.sections[0].objects = {record(kDoorRecord, 0.0f, 0.0f, 0.0f, 0.0f, 0x0011),
                               record(kDoorRecord, 1.0f, 0.0f, 0.0f, 0.0f, 0x0002),
                               record(kDoorRecord, 2.0f, 0.0f, 0.0f, 0.0f, 0x0013)};
    load();
    const std::vector<CTovDoor*> list = doors(*gimmicks);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->flags, CTovDoor::kPending);
    EXPECT_EQ(list[0]->doorId, 3);
    EXPECT_EQ(list[1]->flags, 0);
    sound->take();

    // Returns how many doors were unlocked: the two locked ones, whatever their ids. The second
    // call below finds none left and returns 0.
    EXPECT_EQ(gimmicks->updateDoorEffects(-1, 1), 2);
    for (CTovDoor* door : list) {
        // The lock is lifted in the map's record as well as in the door's own flags.
        EXPECT_EQ(door->record->param & CTovDoor::kLocked, 0);
        EXPECT_EQ(door->flags & CTovDoor::kPending, 0);
    }
    const std::vector<int32_t> ids = sound->take();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 29), 1) << "one channel for both";
    EXPECT_EQ(gimmicks->updateDoorEffects(-1, 1), 0);
}

TEST_F(CTovDoorTest, ADoorOnAMovingSectionFollowsIt)
{
    col.sections[1].objects = {record(kDoorRecord, 1.0f, 2.0f, 0.0f, 0.0f)};
    load();
    CTovDoor* door = doors(*gimmicks).at(0);
    EXPECT_FLOAT_EQ(door->matrix[12], 1.0f);
    EXPECT_FLOAT_EQ(door->matrix[13], 2.0f);
    TovColSectionState* state = world->hitMap().getSectionState(1);
    ASSERT_NE(state, nullptr);
    state->flags |= TovColSectionState::kMoving;
    // The values are sine 1, cosine 0 and the shift (5, -1). The door at (1, 2) turns to (2, -1)
    // and is then moved to (7, -2).
    state->current = {1.0f, 0.0f, 5.0f, -1.0f};
    gimmicks->updateAll();
    // A quarter turn: (x, y) -> (y, -x), then the shift.
    EXPECT_FLOAT_EQ(door->matrix[12], 7.0f);
    EXPECT_FLOAT_EQ(door->matrix[13], -2.0f);
    EXPECT_FLOAT_EQ(door->matrix[14], 0.0f);
    EXPECT_FLOAT_EQ(door->matrix[15], 1.0f);
}

} // namespace
} // namespace qx::test
