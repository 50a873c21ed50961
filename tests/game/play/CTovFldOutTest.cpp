// The field exit: fires once, with her line at rest, and tells the play
// where she goes and where in the box she left.
#include "game/play/gimmick/CTovFldOut.h"
#include "tests/game/play/GimmickTestFixture.h"

namespace qx::test {
namespace {

using CTovFldOutTest = GimmickTest;

constexpr uint16_t kExitRecord = 10;

TEST_F(CTovFldOutTest, FiresOnceOnTheFirstFrameHerLineRests)
{
    // The box is centred on (2, 1) with half sizes 1 and 2, so it runs from 1 to 3 in x and from
    // -1 to 3 in y. The high byte of the last value is the next field, 3, and the low byte the
    // entry, 5.
    col.sections[1].objects = {record(kExitRecord, 2.0f, 1.0f, 1.0f, 2.0f, 0x0305)};
    load();
    player->x = 2.5f;
    player->y = 0.0f;
    player->state = CTovPlayer::kFacingLeft;
    struct Case {
        uint8_t lineState;
        bool fires;
    };
    // The firing state comes last, because the exit does not fire a second time.
    for (const Case& c : {Case{CTovLure::kFlying, false}, Case{CTovLure::kFastened, false},
                          Case{CTovLure::kRetracting, true}}) {
        SCOPED_TRACE(int(c.lineState));
        play.fieldChangeRequested = 0;
        player->line.state = c.lineState;
        gimmicks->updateAll();
        EXPECT_EQ(play.fieldChangeRequested, c.fires ? 1 : 0);
    }
    EXPECT_EQ(play.nextFieldNumber, 3);
    EXPECT_EQ(play.nextEntryNumber, 5);
    EXPECT_EQ(play.nextFacing, 1);
    // The position is a share of the box: (2.5 - 1) / 2 = .75 and (0 + 1) / 4 = .25.
    EXPECT_FLOAT_EQ(play.nextEntryX, 0.75f);
    EXPECT_FLOAT_EQ(play.nextEntryY, 0.25f);
    EXPECT_EQ(play.tableExit, 0);

    // Once fired it stays quiet.
    play.fieldChangeRequested = 0;
    player->line.state = CTovLure::kIdle;
    gimmicks->updateAll();
    EXPECT_EQ(play.fieldChangeRequested, 0);
}

TEST_F(CTovFldOutTest, OutsideTheBoxNothingHappens)
{
    col.sections[0].objects = {record(kExitRecord, 0.0f, 0.0f, 1.0f, 1.0f, 0x0102)};
    load();
    for (float x : {-1.01f, 1.01f}) {
        player->x = x;
        gimmicks->updateAll();
        EXPECT_EQ(play.fieldChangeRequested, 0) << x;
    }
    // The edges belong to the box, and this corner gives the shares 1 and 0.
    player->x = 1.0f;
    player->y = -1.0f;
    gimmicks->updateAll();
    EXPECT_EQ(play.fieldChangeRequested, 1);
    EXPECT_FLOAT_EQ(play.nextEntryX, 1.0f);
    EXPECT_FLOAT_EQ(play.nextEntryY, 0.0f);
}

} // namespace
} // namespace qx::test
