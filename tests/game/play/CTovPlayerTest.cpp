/*
 * Drives a CTovPlayer through small collision maps built in code and compares her position, speed,
 * state bits and reaction codes with exact figures after a known number of frames. A test builds a
 * ColBuilder map, lets load set up m_player on it, places her with standAt or by writing x and y,
 * then steps her with run or update, whose first argument is the buttons held. Table tests that
 * need a fresh heroine replace m_player before calling load, so timers, stun and jump counters do
 * not leak from one case to the next. HP and the restart record live in m_play, outside the
 * player, so damage is read back from gauges[0].
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "game/app/LGameData.h"
#include "game/play/CTovFieldWorld.h"
#include "game/play/heroine/CTovPlayer.h"
#include "tests/game/play/HeroineTest.h"
#include "tests/support/HeroineModelFixture.h"
#include "tests/support/RecordingSound.h"
#include "tools/col/ColBuilder.h"

namespace {

using qx::test::box;
using qx::test::floorMap;
using qx::tools::ColBuilder;

using qx::test::kFeet;

// The fall speed that gravity and drag turn into `impact` within one step.
float speedBeforeStep(float impact)
{
    // Solves v * (1 - 0.16 v²) - 0.0075 = -impact by adding the remaining error to v each round.
    // The error shrinks by a factor of about 0.48 v² a round, so at these speeds 50 rounds are far
    // more than enough. For an impact of 0.2 it settles near v = -0.1937: drag leaves -0.1925 and
    // gravity brings that to -0.2.
    float v = -impact;
    for (int32_t i = 0; i < 50; ++i) {
        const float f = 1.0f - v * v * 0.16f;
        v += -impact - (v * f - 0.0075f);
    }
    return v;
}

class CTovPlayerTest : public qx::test::HeroineTest {
protected:
    // Her on the map's ladder at x 1, after one step of up from beside it.
    void climbOnto(const ColBuilder& col)
    {
        load(col);
        standAt(0.9f);
        m_player->update(CTovPlayer::kUp);
        // A failed ASSERT leaves just this helper, not the test that called it. That is why
        // callers wrap climbOnto in ASSERT_NO_FATAL_FAILURE; without it they would go on climbing
        // with no ladder.
        ASSERT_TRUE(m_player->state & CTovPlayer::kLadder);
    }
};

TEST_F(CTovPlayerTest, StartsAtTheRecordOfItsKind)
{
    // Kinds 1 and 2 both place her at the record and differ in facing; kind 7 is no start, so she
    // stays at the origin.
    struct Case {
        uint16_t kind;
        float wantX, wantY;
        bool left;
    } cases[] = {{1, 3.0f, 2.0f + kFeet, true}, {2, 3.0f, 2.0f + kFeet, false}, {7, 0.0f, 0.0f, false}};
    for (const Case& c : cases) {
        ColBuilder col = floorMap();
        col.sections[0].objects.push_back({3.0f, 2.0f, {}, c.kind, 5});
        // A decoy of the same kind whose last value is 4. Since load is given 5, taking this
        // record would put her at x -9 instead of 3.
        col.sections[0].objects.push_back({-9.0f, 9.0f, {}, c.kind, 4});
        m_player = std::make_unique<CTovPlayer>();
        load(col, 5);
        EXPECT_FLOAT_EQ(m_player->x, c.wantX) << c.kind;
        EXPECT_FLOAT_EQ(m_player->y, c.wantY) << c.kind;
        EXPECT_EQ(bool(m_player->state & CTovPlayer::kFacingLeft), c.left) << c.kind;
        // She starts with the jump locked and all eleven action bits counted as already held, so a
        // button held during loading is not taken for a new press.
        EXPECT_EQ(m_player->jumpCounter, -1);
        EXPECT_EQ(m_player->previousActions, 0x7ff);
    }
}

TEST_F(CTovPlayerTest, ARelativeRestartSitsInTheBoxAndASecondSetupLoadsNoModel)
{
    ColBuilder col = floorMap();
    // The record is a box by centre and half size: x runs from 8 to 12 and y from 3 to 5. The
    // restart point is a fraction of that box, so 0.25 gives x = 0.25 * 4 + 8 = 9 and 0.5 gives y
    // = 0.5 * 2 + 3 = 4, plus kFeet because her y is her centre.
    col.sections[0].objects.push_back({10.0f, 4.0f, {2.0f, 1.0f}, 11, 0});
    m_play.restartRecord.valid = 1;
    m_play.restartRecord.x = 0.25f;
    m_play.restartRecord.y = 0.5f;
    load(col);
    EXPECT_FLOAT_EQ(m_player->x, 0.25f * 4.0f + 8.0f);
    EXPECT_FLOAT_EQ(m_player->y, 0.5f * 2.0f + 3.0f + kFeet);
    const CTovModel* first = m_player->model.get();
    EXPECT_EQ(m_player->setupStep, 4);
    // Moving her away first shows that the second setup really places her again, while the
    // unchanged model pointer shows that the model is kept.
    m_player->x = 99.0f;
    EXPECT_EQ(m_player->setup({m_world.get()}, 0), 1);
    EXPECT_EQ(m_player->model.get(), first);
    EXPECT_FLOAT_EQ(m_player->x, 9.0f);
}

TEST_F(CTovPlayerTest, SpeedStepApproachesTheTopSpeedAndFrictionStops)
{
    load(floorMap());
    CTovPlayer& p = *m_player;
    TovGroundContact contact;
    // Timers 7 and 15 each raise the top speed from 0.08 to 0.12. Surface code 0x4 leaves the top
    // speed alone but cuts the approach rate to a fifth, 0.018 against 0.09.
    struct Case {
        int32_t timer;
        uint16_t code;
        float top, rate;
    } cases[] = {{0, 0, 0.08f, 0.09f}, {7, 0, 0.12f, 0.09f}, {15, 0, 0.12f, 0.09f}, {0, 0x4, 0.08f, 0.018f}};
    for (const Case& c : cases) {
        p.clearTimers();
        if (c.timer)
            p.setTimer(c.timer, -1);
        contact.code = c.code;
        p.walkInput = 1;
        float v = 0.0f;
        // Each step closes a fixed share of the gap, so the top speed is approached but never
        // passed. The slow surface sets the count: 0.982 to the power 400 is about 0.0007, leaving
        // a gap of some 0.00006, inside the 0.0001 tolerance.
        for (int32_t i = 0; i < 400; ++i) {
            const float next = p.speedStep(contact, v);
            EXPECT_NEAR(next, v + (c.top - v) * c.rate, 1e-6f);
            EXPECT_LE(next, c.top + 1e-6f);
            v = next;
        }
        EXPECT_NEAR(v, c.top, 1e-4f);
        EXPECT_EQ(contact.side, 1);
    }
    contact.code = 0;
    p.walkInput = 0;
    // Friction takes 3 percent of the speed plus a constant 0.004, against the direction of
    // motion: 0.1 becomes 0.093.
    EXPECT_FLOAT_EQ(p.speedStep(contact, 0.1f), 0.1f - (0.03f * 0.1f + 0.004f));
    EXPECT_FLOAT_EQ(p.speedStep(contact, -0.1f), -0.1f + (0.03f * 0.1f + 0.004f));
    // One friction step alone would leave about 0.0144 here, so the exact zero comes from a
    // cut-off for low speeds and not from overshooting.
    EXPECT_EQ(p.speedStep(contact, 0.019f), 0.0f);
}

TEST_F(CTovPlayerTest, WalksOnTheFloorAtTheTopSpeed)
{
    load(floorMap());
    standAt(0.0f);
    run(CTovPlayer::kRight, 120);
    CTovPlayer& p = *m_player;
    EXPECT_NEAR(p.speedX, 0.08f, 1e-3f);
    EXPECT_GT(p.x, 5.0f);
    EXPECT_NEAR(p.y, kFeet, 0.01f);
    EXPECT_FALSE(p.state & CTovPlayer::kFacingLeft);
    run(0, 60);
    EXPECT_EQ(p.speedX, 0.0f);
}

TEST_F(CTovPlayerTest, JumpsFromTheGroundWithTheJumpSpeedOfItsBuffs)
{
    // The jump speed is 0.14202, times 1.5 with timer 6 and times 0.8 under water. Timer 5 cancels
    // the water's loss, which gives the dry value again.
    struct Case {
        int32_t timer;
        float speed;
        bool water;
    } cases[] = {{0, 0.14202f, false}, {6, 0.21303f, false}, {0, 0.113616f, true}, {5, 0.14202f, true}};
    for (const Case& c : cases) {
        m_player = std::make_unique<CTovPlayer>();
        load(floorMap());
        standAt(0.0f);
        if (c.timer)
            m_player->setTimer(c.timer, -1);
        m_player->underWater = c.water;
        run(CTovPlayer::kJump, 1);
        EXPECT_NEAR(m_player->speedY, c.speed, 1e-5f) << c.timer;
        EXPECT_FALSE(m_player->state & CTovPlayer::kGround);
        EXPECT_EQ(m_player->jumpLock, 6);
    }
}

TEST_F(CTovPlayerTest, AJumpHeldInTheAirLocksAfterNineFrames)
{
    load(floorMap());
    CTovPlayer& p = *m_player;
    standAt(0.0f);
    run(CTovPlayer::kJump, 1);
    // The frame of release matters: it ends the hold of the ground jump, so the next press starts
    // counting from 1.
    run(0, 1);
    for (int32_t frame = 1; frame <= 9; ++frame) {
        p.update(CTovPlayer::kJump);
        EXPECT_EQ(p.jumpCounter, frame);
    }
    // The tenth held frame turns the counter to -1, which stays a lock until the button is let go;
    // the release then brings it back to 0.
    p.update(CTovPlayer::kJump);
    EXPECT_EQ(p.jumpCounter, -1);
    p.update(0);
    EXPECT_EQ(p.jumpCounter, 0);
}

TEST_F(CTovPlayerTest, AHoldBegunInTheAirJumpsOnLandingWithinNineFrames)
{
    // The hold starts with the fall, so the height decides whether the floor comes within nine
    // frames. Under gravity of 0.0075 a frame, falling 0.05 from rest takes about four steps and
    // falling 1.0 about sixteen, by which time the hold has locked.
    struct Case {
        float height;
        bool jumps;
    } cases[] = {{0.05f, true}, {1.0f, false}};
    for (const Case& c : cases) {
        m_player = std::make_unique<CTovPlayer>();
        load(floorMap());
        CTovPlayer& p = *m_player;
        p.y = kFeet + c.height;
        // As after a jump from the ground: no air jump left.
        p.airJumps = 1;
        // A fresh player starts at -1, the locked value, and a held button would then never count
        // as a press.
        p.jumpCounter = 0;
        bool jumped = false;
        for (int32_t i = 0; i < 30; ++i) {
            p.update(CTovPlayer::kJump);
            jumped = jumped || p.speedY > 0.1f;
        }
        EXPECT_EQ(jumped, c.jumps) << c.height;
    }
}

TEST_F(CTovPlayerTest, TimerNineWithCharacterThreeGivesTwoAirJumps)
{
    load(floorMap());
    CTovPlayer& p = *m_player;
    standAt(0.0f);
    p.character = 3;
    p.setTimer(9, -1);
    run(CTovPlayer::kJump, 1);
    run(0, 1);
    // The ground jump already leaves airJumps at 1, the value at which she normally has no air
    // jump left. Any further jump below therefore comes from timer 9 together with character 3.
    ASSERT_EQ(p.airJumps, 1);
    int32_t jumps = 0;
    for (int32_t i = 0; i < 3; ++i) {
        run(CTovPlayer::kJump, 1);
        // The delay counts down within the step that set it.
        jumps += p.jumpDelay == 3 ? 1 : 0;
        // Five frames without the button both release it and let the delay run out, so the third
        // press fails for want of jumps and not because it came too early.
        run(0, 5);
    }
    EXPECT_EQ(jumps, 2);
    EXPECT_FALSE(p.state & CTovPlayer::kGround);
}

TEST_F(CTovPlayerTest, LandingCrouchFollowsTheImpact)
{
    struct Case {
        float impact;
        int32_t crouch;
    } cases[] = {{0.2841f, 10}, {0.2f, 4}, {0.07101f, 0}};
    for (const Case& c : cases) {
        m_player = std::make_unique<CTovPlayer>();
        load(floorMap());
        CTovPlayer& p = *m_player;
        p.x = 0.0f;
        // The gap of 0.02 is smaller than the weakest impact tested, 0.07101, so the single update
        // below always reaches the floor, at exactly the speed worked out for it.
        p.y = kFeet + 0.02f;
        p.speedY = speedBeforeStep(c.impact);
        p.jumpCounter = 0;
        p.update(0);
        EXPECT_TRUE(p.state & CTovPlayer::kGround) << c.impact;
        EXPECT_EQ(p.crouch, c.crouch) << c.impact;
    }
}

TEST_F(CTovPlayerTest, ClimbsALedgeWithinReachOnly)
{
    // Height of the ledge above her centre: 0.45 can be grabbed, 0.6 is out of reach.
    struct Case {
        float above;
        bool climbs;
    } cases[] = {{0.45f, true}, {0.6f, false}};
    for (const Case& c : cases) {
        m_player = std::make_unique<CTovPlayer>();
        ColBuilder col = floorMap();
        const float centre = 3.0f;
        col.sections[0].shapes.push_back(box(1.0f, 0.0f, 4.0f, centre + c.above));
        load(col);
        CTovPlayer& p = *m_player;
        // Her half width is 0.3325, so she starts 0.002 short of the wall and touches it on the
        // first steps to the right.
        p.x = 1.0f - 0.3325f - 0.002f;
        p.y = centre;
        bool started = false;
        // Standing above the starting height means the climb is done. If she falls instead, she
        // lands on the floor below that height and the loop runs its full 80 frames, giving a late
        // climb every chance to show.
        for (int32_t i = 0; i < 80 && !(p.state & CTovPlayer::kGround && p.y > centre); ++i) {
            p.update(CTovPlayer::kRight);
            started = started || (p.state & CTovPlayer::kLedge);
        }
        EXPECT_EQ(started, c.climbs) << c.above;
        if (c.climbs) {
            EXPECT_EQ(p.climbProgress, 40);
            EXPECT_EQ(p.crouch, 10);
            EXPECT_NEAR(p.y, centre + c.above + 0.666f, 1e-4f);
        }
    }
}

TEST_F(CTovPlayerTest, ClimbsALadderAndStepsOffSideways)
{
    ColBuilder col = floorMap();
    col.sections[0].lines.push_back({1.0f, 3.0f, 3.0f, 0xC000});
    ASSERT_NO_FATAL_FAILURE(climbOnto(col));
    CTovPlayer& p = *m_player;
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    const float from = p.y;
    run(CTovPlayer::kUp, 10);
    // Ten frames at 0.035 each. Timer 8 doubles the rate, so the next ten add 0.7 and the total
    // becomes 1.05.
    EXPECT_NEAR(p.y - from, 0.35f, 1e-4f);
    p.setTimer(8, -1);
    run(CTovPlayer::kUp, 10);
    EXPECT_NEAR(p.y - from, 1.05f, 1e-4f);
    run(CTovPlayer::kRight, 1);
    EXPECT_FALSE(p.state & CTovPlayer::kLadder);
    // Stepping off gives her the full walking speed at once instead of building it up, and the
    // cooldown begins at 4.
    EXPECT_FLOAT_EQ(p.speedX, 0.08f);
    EXPECT_EQ(p.ladderCooldown, 4);
}

TEST_F(CTovPlayerTest, DownOverALadderClimbsDownInsteadOfCrouching)
{
    ColBuilder col = floorMap();
    col.sections[0].lines.push_back({1.0f, 0.5f, 3.0f, 0});
    load(col);
    // She stands 0.1 beside the ladder and within its reach, so down has two possible meanings
    // here; the ladder must win before any crouch is counted.
    standAt(0.9f);
    run(CTovPlayer::kDown, 3);
    EXPECT_TRUE(m_player->state & CTovPlayer::kLadder);
    EXPECT_EQ(m_player->crouch, 0);
}

TEST_F(CTovPlayerTest, UpOverADoorMarkerEntersTheDoor)
{
    ColBuilder col = floorMap();
    col.sections[0].objects.push_back({1.0f, 0.0f, {}, 0, 0});
    load(col);
    standAt(0.9f);
    CTovPlayer& p = *m_player;
    p.update(CTovPlayer::kUp);
    ASSERT_TRUE(p.state & CTovPlayer::kDoor);
    // Entering snaps her from 0.9 to the marker's x and sets her feet on its y.
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.y, kFeet);
    // Ten frames more than the door needs, to show that the timer stops at 120 and she remains
    // shielded from damage.
    run(0, 130);
    EXPECT_EQ(p.doorTimer, 120);
    EXPECT_EQ(p.requestDamage(1, 1, 100.0f, 0), 0);
}

TEST_F(CTovPlayerTest, ReactionsFollowTheirCodesAndBuffs)
{
    // Timer 2 removes the push but not the stun time. Timer 3 shortens the stun to 40 and turns
    // the code 0x1001 of a type 2 hit into a plain 0x1000, so she is not knocked down.
    struct Case {
        const char* name;
        int32_t type;
        int32_t timer;
        bool invincible;
        int32_t accepted;
        uint16_t code;
        float speedX, speedY;
        int32_t stun;
    } cases[] = {
        {"knock-back", 1, 0, false, 1, 0x1000, 0.064f, 0.113616f, 90},
        {"knock-back timer 2", 1, 2, false, 1, 0x1000, 0.0f, 0.0f, 90},
        {"knock-back timer 3", 1, 3, false, 1, 0x1000, 0.064f, 0.113616f, 40},
        {"stun", 2, 0, false, 1, 0x1001, 0.0f, 0.0f, 120},
        {"stun timer 3", 2, 3, false, 1, 0x1000, 0.0f, 0.0f, 40},
        {"invincible", 1, 0, true, 0, 0, 0.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        m_player = std::make_unique<CTovPlayer>();
        load(floorMap());
        standAt(0.0f);
        CTovPlayer& p = *m_player;
        if (c.timer)
            p.setTimer(c.timer, -1);
        p.invincibility = c.invincible ? 5 : 0;
        EXPECT_EQ(p.requestDamage(c.type, 1, 100.0f, 0), c.accepted) << c.name;
        EXPECT_EQ(p.reactionCode, c.code) << c.name;
        if (!c.accepted)
            continue;
        EXPECT_EQ(p.hitFlash, 6) << c.name;
        p.update(0);
        EXPECT_TRUE(p.state & CTovPlayer::kHit) << c.name;
        // The update that begins the hit already counts one frame of it, hence one less than the
        // table's value.
        EXPECT_EQ(p.hitStun, c.stun - 1) << c.name;
        // Just the direction is tested, because this update has already moved her and changed the
        // launch speeds.
        if (c.speedY > 0.0f) {
            EXPECT_GT(p.speedX, 0.0f) << c.name;
            EXPECT_GT(p.speedY, 0.0f) << c.name;
        }
        EXPECT_EQ(p.requestDamage(c.type, 1, 100.0f, 0), 0) << c.name;
    }
}

TEST_F(CTovPlayerTest, AKnockBackEndsInInvincibilityAndAStunLiesDown)
{
    load(floorMap());
    standAt(0.0f);
    CTovPlayer& p = *m_player;
    p.requestDamage(1, -1, 100.0f, 0);
    EXPECT_FLOAT_EQ(m_play.gauges[0], LGameData::kGaugeMax - 100.0f);
    run(0, 90);
    EXPECT_FALSE(p.state & CTovPlayer::kHit);
    EXPECT_EQ(p.invincibility, 120);
    EXPECT_EQ(p.reactionCode, 0);

    // The 120 frames of invincibility left by the first hit would make the next request be
    // refused.
    p.invincibility = 0;
    p.requestDamage(2, 0, 100.0f, 0);
    run(0, 120);
    // A stun has two phases: when its 120 frames end, the code moves from 0x1001 to 0x1002 and a
    // new count of 90 starts, during which she is still in the hit state.
    EXPECT_EQ(p.reactionCode, 0x1002);
    EXPECT_EQ(p.hitStun, 90);
    run(0, 90);
    EXPECT_FALSE(p.state & CTovPlayer::kHit);
}

TEST_F(CTovPlayerTest, DamageDrainsHpAndDeathsAreAcceptedDuringAHit)
{
    load(floorMap());
    standAt(0.0f);
    CTovPlayer& p = *m_player;
    p.setTimer(1, -1);
    p.requestDamage(1, 1, 100.0f, 0);
    // Timer 1 halves the damage, so 100 costs 50.
    EXPECT_FLOAT_EQ(m_play.gauges[0], LGameData::kGaugeMax - 50.0f);
    p.update(0);
    ASSERT_TRUE(p.state & CTovPlayer::kHit);
    // A running hit refuses another hit but gives way to a death. The first death then stands:
    // 0x2005 does not replace 0x2003.
    EXPECT_EQ(p.setReaction(0x1000, 1), 0);
    EXPECT_EQ(p.setReaction(0x2003), 1);
    EXPECT_EQ(p.reactionCode, 0x2003);
    EXPECT_EQ(p.setReaction(0x2005), 0);
}

TEST_F(CTovPlayerTest, NoHpPlayKillsAtOnceWithoutInvincibility)
{
    load(floorMap());
    standAt(0.0f);
    // With this flag set even a hit of zero damage is a death, and no invincibility follows it.
    m_play.damageModeFlag = 1;
    CTovPlayer& p = *m_player;
    EXPECT_EQ(p.requestDamage(3, 1, 0.0f, 0), 1);
    EXPECT_EQ(p.reactionCode, 0x2000);
    EXPECT_EQ(p.invincibility, 0);
    p.update(0);
    EXPECT_TRUE(p.state & CTovPlayer::kDying);
}

TEST_F(CTovPlayerTest, ADeadlySurfaceKills)
{
    load(floorMap(0x20));
    CTovPlayer& p = *m_player;
    p.x = 0.0f;
    // Placed just above the floor so that she lands on the surface with code 0x20 within the three
    // frames; the contact itself empties her HP.
    p.y = kFeet + 0.02f;
    run(0, 3);
    EXPECT_EQ(p.reactionCode, 0x2002);
    EXPECT_TRUE(p.state & CTovPlayer::kDying);
    EXPECT_EQ(m_play.gauges[0], 0.0f);
}

// Section 1 is a block from y `bottom` up, moved down by `drop` in one step.
ColBuilder crushMap(float bottom)
{
    ColBuilder col = floorMap();
    // A ladder through her standing place, needed by the case that holds on to it. The block is a
    // section of its own so that it can move while the floor stays still.
    col.sections[0].lines.push_back({0.0f, 3.0f, 3.0f, 0});
    ColBuilder::Section block;
    block.shapes.push_back(box(-1.0f, bottom, 1.0f, bottom + 2.0f));
    col.sections.push_back(block);
    return col;
}

TEST_F(CTovPlayerTest, ASectionMovedIntoHerPressesOrCrushesHer)
{
    struct Case {
        const char* name;
        bool onLadder;
        uint16_t code;
    } cases[] = {{"pressed", false, 0x2003}, {"on a ladder", true, 0x2005}};
    for (const Case& c : cases) {
        m_player = std::make_unique<CTovPlayer>();
        load(crushMap(1.5f));
        standAt(0.0f);
        CTovPlayer& p = *m_player;
        if (c.onLadder) {
            p.update(CTovPlayer::kUp);
            ASSERT_TRUE(p.state & CTovPlayer::kLadder) << c.name;
        }
        // The motion is written as pending and takes effect on commit, so flag and offset must
        // both be set first. The block's underside goes from 1.5 to 0.5, below her standing
        // centre, so it cuts into her body from above.
        TovColSectionState* block = m_world->hitMap().getSectionState(1);
        block->flags |= TovColSectionState::kMoving;
        block->pending.ty = -1.0f;
        m_world->hitMap().commitSectionMotion();
        run(0, 3);
        EXPECT_EQ(p.reactionCode, c.code) << c.name;
        EXPECT_TRUE(p.state & CTovPlayer::kDying) << c.name;
        if (c.onLadder) {
            EXPECT_TRUE(p.state & CTovPlayer::kCrushed);
        } else {
            // On the ground she is squashed between block and floor, so her drawn height shrinks
            // but keeps a lower limit; on the ladder she gets the crushed state instead.
            EXPECT_GE(p.bodyScaleY, 0.19f);
            EXPECT_LT(p.bodyScaleY, 1.0f);
        }
    }
}

TEST_F(CTovPlayerTest, BodyBoxAndTimers)
{
    load(floorMap());
    CTovPlayer& p = *m_player;
    p.drawX = 2.0f;
    p.drawY = 3.0f;
    TovPlayerBox b;
    p.getBodyBox(b);
    EXPECT_FLOAT_EQ(b.y, 3.0f);
    EXPECT_FLOAT_EQ(b.halfWidth, 0.3325f);
    EXPECT_FLOAT_EQ(b.halfHeight, 0.475f);
    p.state |= CTovPlayer::kGround;
    // Crouching needs the ground bit as well. The half height drops to 0.8 of 0.475 and the centre
    // sinks by the same 0.095, so the lower edge stays at 3 - 0.475 = 2.525.
    p.crouch = 3;
    p.getBodyBox(b);
    EXPECT_FLOAT_EQ(b.y, 3.0f - 0.095f);
    EXPECT_FLOAT_EQ(b.halfHeight, 0.38f);
    EXPECT_TRUE(p.hitTestSegment(1.0f, 3.0f, 3.0f, 3.0f));
    EXPECT_FALSE(p.hitTestSegment(1.0f, 5.0f, 3.0f, 5.0f));

    // A shorter time does not replace a longer one, but zero is accepted. Timer 17 is the last
    // valid number, and setting it also removes others, even timer 2 set with -1.
    EXPECT_TRUE(p.setTimer(4, 30));
    EXPECT_FALSE(p.setTimer(4, 20));
    EXPECT_TRUE(p.setTimer(4, 0));
    EXPECT_FALSE(p.setTimer(18, 1));
    p.setTimer(2, -1);
    EXPECT_TRUE(p.setTimer(17, 0));
    EXPECT_FALSE(p.hasTimer(2));
    p.setTimer(5, 2);
    run(0, 3);
    EXPECT_FALSE(p.hasTimer(5));
}

TEST_F(CTovPlayerTest, ClipsKeepPlayingAndOneShotsHoldTheirLastFrame)
{
    // The model files must exist before load, since setup reads them there and a later setup keeps
    // whatever model it has.
    qx::test::HeroineModelFixture::write(root(), 10);
    load(floorMap());
    CTovPlayer& p = *m_player;
    ASSERT_TRUE(p.model && p.model->scene);
    ASSERT_EQ(p.animMap.size(), 36u);
    EXPECT_EQ(p.animMap[23], u"play_door");
    const CTovModel* first = p.model.get();
    p.setup({m_world.get()}, 0);
    EXPECT_EQ(p.model.get(), first);

    // This local hides the fixture's run helper, so time is moved on by draw alone from here.
    TovAnimRequest run{2, 1.0f, -1.0f, u"play_run"};
    EXPECT_EQ(p.setAnimation(run) & 2, 2);
    for (int32_t i = 0; i < 3; ++i)
        p.draw();
    const float playing = p.model->getCurrentAnimation()->time;
    EXPECT_GT(playing, 0.0f);
    // Asking again for the clip that is playing must not restart it, because the game may repeat
    // the same request every frame.
    p.setAnimation(run);
    EXPECT_FLOAT_EQ(p.model->getCurrentAnimation()->time, playing);
    EXPECT_TRUE(p.model->getCurrentAnimation()->loop);

    for (const char16_t* clip : {u"play_jump", u"play_door", u"play_dead2", u"play_fry_re"}) {
        const TovAnimRequest once{0, 1.0f, -1.0f, clip};
        p.setAnimation(once);
        EXPECT_FALSE(p.model->getCurrentAnimation()->loop);
        int32_t status = 0;
        for (int32_t i = 0; i < 40; ++i) {
            p.draw();
            // The request is repeated after each draw, and the last status counts: bit 8 reports
            // that the one-shot has ended and is being held.
            status = p.setAnimation(once);
        }
        EXPECT_EQ(status & 8, 8);
    }
    const TovAnimRequest held{4, 0.0f, 0.5f, u"play_sit"};
    p.setAnimation(held);
    EXPECT_EQ(p.model->getCurrentAnimation()->speed, 0.0f);
}

TEST_F(CTovPlayerTest, ClimbsThroughAFloorAndStandsAtTheLaddersTop)
{
    ColBuilder col = floorMap();
    // A platform whose top edge alone blocks; the ladder leads up through it.
    ColBuilder::Shape platform = box(-3.0f, 2.5f, 3.0f, 3.0f);
    platform.edgeMask = 0x1;
    col.sections[0].shapes.push_back(platform);
    col.sections[0].lines.push_back({1.0f, 3.0f, 3.0f, 0xC000});
    ASSERT_NO_FATAL_FAILURE(climbOnto(col));
    CTovPlayer& p = *m_player;
    // The climb of about 3 units at 0.035 a frame takes some 86 steps; 200 is a bound against
    // hanging. She must pass the platform's underside without being pressed, which the reaction
    // code of 0 confirms.
    for (int32_t i = 0; i < 200 && (p.state & CTovPlayer::kLadder); ++i)
        p.update(CTovPlayer::kUp);
    EXPECT_EQ(p.reactionCode, 0);
    EXPECT_TRUE(p.state & CTovPlayer::kGround);
    EXPECT_FLOAT_EQ(p.y, 3.0f + kFeet);
    EXPECT_EQ(p.request.id, 4);
    EXPECT_EQ(p.crouch, 10);
}

TEST_F(CTovPlayerTest, LadderStepsSoundByTheLinesCode)
{
    struct Case {
        uint16_t code;
        int32_t se;
    } cases[] = {{0xC000, 20}, {0xE000, 143}, {0x2000, 64}};
    qx::test::RecordingSound sound(root());
    for (const Case& c : cases) {
        m_player = std::make_unique<CTovPlayer>();
        ColBuilder col = floorMap();
        col.sections[0].lines.push_back({1.0f, 4.0f, 4.0f, c.code});
        ASSERT_NO_FATAL_FAILURE(climbOnto(col));
        CTovPlayer& p = *m_player;
        // Throws away the sounds made while getting onto the ladder, so that the count covers the
        // climb alone.
        sound.take();
        // 1.05 climbed at .035 a frame: a step at .25, then every .5.
        std::vector<int32_t> heard;
        for (int32_t i = 0; i < 30; ++i) {
            p.update(CTovPlayer::kUp);
            for (const int32_t id : sound.take())
                heard.push_back(id);
        }
        // Steps fall at 0.25 and 0.75; the next would be at 1.25, beyond the 1.05 climbed, so
        // there are exactly two.
        EXPECT_EQ(std::count(heard.begin(), heard.end(), c.se), 2) << c.code;
    }
}

TEST_F(CTovPlayerTest, ALedgeClimbDrawsHerAtHerHead)
{
    qx::test::HeroineModelFixture::write(root(), 10);
    ColBuilder col = floorMap();
    col.sections[0].shapes.push_back(box(1.0f, 0.0f, 4.0f, 3.45f));
    load(col);
    CTovPlayer& p = *m_player;
    ASSERT_TRUE(p.findBone(u"B:head"));
    p.x = 1.0f - 0.3325f - 0.002f;
    p.y = 3.0f;
    int32_t climbing = 0;
    for (int32_t i = 0; i < 80 && !(p.state & CTovPlayer::kGround && p.y > 3.0f); ++i) {
        p.update(CTovPlayer::kRight);
        // Taken after update and before draw, because draw places the model and thereby moves the
        // bone; drawY must match the pose that update saw.
        const RVector3 head = p.findBone(u"B:head")->getWorldMatrix().getTranslation();
        if (p.state & CTovPlayer::kLedge) {
            ++climbing;
            EXPECT_FLOAT_EQ(p.drawY, head.y);
            p.draw();
            // The model stands with its feet at her centre's height less .665.
            EXPECT_FLOAT_EQ(p.model->root->position.y, p.y - kFeet);
        } else if (climbing) {
            // The frame that ends the climb still draws her from the head bone, but lowered by
            // kFeet, and it is compared before another draw changes the pose.
            EXPECT_FLOAT_EQ(p.drawY, head.y - kFeet);
        } else {
            p.draw();
        }
    }
    EXPECT_GT(climbing, 30);
    EXPECT_EQ(p.climbProgress, 40);
}

// Reeling a catch in she keeps her facing while she walks, the run clip's
// speed signed by the walk (mirrored facing left); standing, she holds the
// reel pose at the capture's progress.
TEST_F(CTovPlayerTest, ReelingACatchSheWalksWithoutTurningAndHoldsTheReelPose)
{
    load(floorMap());
    // The sign is the walk input times the facing, with left as -1, and does not depend on speedX:
    // the last case has speed 0 and still plays forward at 1.0. The rate is 2.5 at speed 0.2 and
    // 1.0 at both 0.1 and 0, so the clip keeps moving at low speed.
    struct Case {
        bool facingLeft;
        int32_t h;
        float speedX, clipSpeed;
    } cases[] = {{false, 1, 0.2f, 2.5f}, {false, -1, -0.1f, -1.0f}, {true, 1, 0.2f, -2.5f}, {true, -1, 0.0f, 1.0f}};
    CTovPlayer& p = *m_player;
    for (const Case& c : cases) {
        // Assigned whole instead of added, so the facing of the previous case is cleared.
        p.state = CTovPlayer::kGround | CTovPlayer::kReeling | (c.facingLeft ? CTovPlayer::kFacingLeft : 0);
        p.speedX = c.speedX;
        p.groundAnimation(c.h);
        EXPECT_EQ(p.request.id, 2);
        EXPECT_FLOAT_EQ(p.request.speed, c.clipSpeed) << c.h << " " << c.facingLeft;
        EXPECT_EQ(bool(p.state & CTovPlayer::kFacingLeft), c.facingLeft) << "the facing stays";
    }
    p.state = CTovPlayer::kGround | CTovPlayer::kReeling;
    // The progress is handed on as the clip's start time, which freezes the pose at the matching
    // point of the reel.
    p.captureProgress = 0.4f;
    p.groundAnimation(0);
    EXPECT_EQ(p.request.id, 24);
    EXPECT_FLOAT_EQ(p.request.startTime, 0.4f);
    EXPECT_TRUE(p.state & CTovPlayer::kPosing);
}

} // namespace
