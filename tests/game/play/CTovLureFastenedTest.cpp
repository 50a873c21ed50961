/*
 * Drives the lure and its line from the moment the lure catches on the hit map: reeling, riding a
 * surface, giving way, release, and the pull on her. The usual path is to build a map, cast until
 * the lure is fastened, set a length or state by hand and step the line alone; the hanging test
 * updates the player instead. The rope's points run from the lure at index 0 to her hand at the
 * last index. The pull grows with the stretch, which is the stretched length less the natural one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/play/collision/CTovFieldCol.h"
#include "tests/game/play/CTovLureTestFixture.h"

namespace {

using namespace qx::test;

constexpr uint16_t kCast = kLureRight | kLureUp;

class CTovLureFastenedTest : public CTovLureTest {
protected:
    // A ceiling from y 3 to 4 over the floor, and what the case adds.
    static ColBuilder ceilingMap(uint16_t code = 0)
    {
        ColBuilder col = floorMap();
        col.sections[0].shapes.push_back(block(-20.0f, 3.0f, 20.0f, 4.0f, code));
        return col;
    }

    // The map has to be loaded before the cast, because the lure's flight ends on it. The function
    // returns void because gtest's fatal assertions need that.
    void fastenOn(const ColBuilder& col)
    {
        load(col);
        standAt(0.0f);
        castAndFly(kCast);
        ASSERT_EQ(line().state, CTovLure::kFastened);
    }

    // Line steps alone, so that she stays where she is.
    void step(uint16_t bits, int32_t frames)
    {
        for (int32_t i = 0; i < frames; ++i)
            line().update(bits);
    }
};

// The stick is counted for four frames, and the fifth is the first to change the length. Reeling
// in goes at .075 until the natural length is 1.7 under the stretched one; on the ground both are
// smaller, .0525 and 1.445, and the direction reads -2. Letting out goes at .08 up to
// fastenedLimit. At a bound the direction returns to 0 and the line stays fastened.
TEST_F(CTovLureFastenedTest, ReelingCountsFirstThenChangesTheNaturalLengthToItsBounds)
{
    struct Case {
        bool standing;
        uint16_t bits;
        float rate, floorBelow;
        int16_t direction;
    } cases[] = {
        {false, kCast | CTovPlayer::kDown, -0.075f, 1.7f, -1},
        {true, kCast | CTovPlayer::kDown, -0.0525f, 1.445f, -2},
        {false, kCast | CTovPlayer::kUp, 0.08f, 0.0f, 1},
    };
    for (const Case& c : cases) {
        player = std::make_unique<CTovPlayer>();
        fastenOn(ceilingMap());
        player->state = c.standing ? CTovPlayer::kGround : 0;
        line().groundReelLatch = 0;
        // Taken after the new player is made, because the line belongs to the player.
        CTovRope& rope = line().rope;
        const float start = rope.natural;
        step(c.bits, 4);
        EXPECT_FLOAT_EQ(rope.natural, start) << c.direction;
        EXPECT_EQ(line().reelCounter, c.direction > 0 ? 4 : -4);
        step(c.bits, 1);
        EXPECT_NEAR(rope.natural, start + c.rate, 1e-5f) << c.direction;
        EXPECT_EQ(line().reelDirection, c.direction);
        // Far more steps than needed, since 1.7 at .075 a step takes about 23; the rest show that
        // the length holds at its bound.
        step(c.bits, 200);
        const float bound = c.direction > 0 ? line().fastenedLimit : rope.stretched - c.floorBelow;
        EXPECT_NEAR(rope.natural, bound, 1e-5f) << c.direction;
        EXPECT_EQ(line().reelDirection, 0) << c.direction;
        EXPECT_EQ(line().state, CTovLure::kFastened) << c.direction;
    }
}

// Six frames down bring the counter to -4, where it stops, and reel for two frames. Going up it
// has to climb from -4 to 4, which is eight frames without a change, and the ninth lets out .08.
TEST_F(CTovLureFastenedTest, AReversalCountsEightFramesAndLettingGoOfTheStickResets)
{
    fastenOn(ceilingMap());
    player->state = 0;
    line().groundReelLatch = 0;
    CTovRope& rope = line().rope;
    step(kCast | CTovPlayer::kDown, 6);
    const float reeled = rope.natural;
    step(kCast | CTovPlayer::kUp, 8);
    EXPECT_FLOAT_EQ(rope.natural, reeled);
    step(kCast | CTovPlayer::kUp, 1);
    EXPECT_NEAR(rope.natural, reeled + 0.08f, 1e-5f);
    step(kCast, 1);
    EXPECT_EQ(line().reelCounter, 0);
    // On a ladder the stick does not reel.
    player->state = CTovPlayer::kLadder;
    // Ten frames are well past the four that are counted, so an unchanged length is the ladder's
    // doing.
    step(kCast | CTovPlayer::kUp, 10);
    EXPECT_NEAR(rope.natural, reeled + 0.08f, 1e-5f);
}

// The two stretches lie on either side of the limit of 4.5.
TEST_F(CTovLureFastenedTest, TheLineGivesWayWhenStretchedPastItsLimit)
{
    for (const float slack : {4.45f, 4.55f}) {
        player = std::make_unique<CTovPlayer>();
        fastenOn(ceilingMap());
        line().rope.natural = line().rope.stretched - slack;
        // Empties the sounds of the cast, so that played(18) answers for the step below.
        sound->take();
        step(kCast, 1);
        const bool gaveWay = slack > 4.5f;
        EXPECT_EQ(line().state, gaveWay ? CTovLure::kRetracting : CTovLure::kFastened) << slack;
        EXPECT_EQ(bool(line().flags & CTovLure::kComingBack), gaveWay) << slack;
        EXPECT_EQ(bool(line().flags & CTovLure::kSpinning), gaveWay) << slack;
        EXPECT_EQ(played(18), gaveWay) << slack;
    }
}

TEST_F(CTovLureFastenedTest, TheLinesPullReachesCreaturesOnlyWhileFastened)
{
    fastenOn(ceilingMap());
    CTovLure& l = line();
    CTovRope& rope = l.rope;
    rope.natural = rope.stretched - 1.0f;
    float dx = 0.0f, dy = 0.0f, strength = 0.0f;
    l.getRopeTension(&dx, &dy, &strength, 0);
    EXPECT_NEAR(strength, 0.016f, 1e-6f);
    // The segment before the last point has its length in before.length, so the quotients are a
    // unit vector from her hand along the line.
    const TovRopePoint& last = rope.points[rope.count - 1];
    const TovRopePoint& before = rope.points[rope.count - 2];
    EXPECT_NEAR(dx, (before.x - last.x) / before.length, 1e-5f);
    EXPECT_NEAR(dy, (before.y - last.y) / before.length, 1e-5f);

    TovRopePull pull;
    float px = 1.0f, py = 2.0f;
    // The pull is added to the values passed in, and pull.x0 keeps the x from before it.
    l.applyRopePull(pull, &px, &py, 0, 1.0f, 0.0f);
    EXPECT_NEAR(px, 1.0f + dx * 0.016f, 1e-6f);
    EXPECT_NEAR(py, 2.0f + dy * 0.016f, 1e-6f);
    EXPECT_FLOAT_EQ(pull.x0, 1.0f);
    // A line on the hit map puts nothing on its lure end.
    px = 1.0f;
    py = 2.0f;
    l.applyRopePull(pull, &px, &py, 1, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(px, 1.0f);
    EXPECT_FLOAT_EQ(py, 2.0f);

    // The rope is still stretched by 1 here; the state alone turns the pull off.
    l.state = CTovLure::kRetracting;
    l.getRopeTension(&dx, &dy, &strength, 0);
    EXPECT_EQ(strength, 0.0f);
    EXPECT_EQ(dx, 0.0f);
    l.applyRopePull(pull, &px, &py, 0, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(px, 1.0f);
}

TEST_F(CTovLureFastenedTest, ASlidingSurfaceCarriesTheAnchorAndLetsGoAtTheFieldBounds)
{
    // The shape's code together with the section's speed makes the ceiling carry the anchor .05 a
    // frame. The lure sits .01 under the surface, hence the y of 2.99.
    ColBuilder col = ceilingMap(0x0100);
    col.bounds.left = -3.0f;
    col.sections[0].speeds = {0.05f};
    fastenOn(col);
    const float x0 = line().x;
    step(kCast, 1);
    // The bottom edge runs toward -x: the distance along it grows.
    EXPECT_NEAR(line().x, x0 - 0.05f, 1e-4f);
    EXPECT_NEAR(line().y, 2.99f, 1e-5f);
    int32_t frames = 0;
    // The cap of 400 steps ends the loop even if the line never lets go. The tolerance of .06 on
    // the final x leaves room for one slide step.
    while (line().state == CTovLure::kFastened && frames++ < 400)
        step(kCast, 1);
    EXPECT_EQ(line().state, CTovLure::kRetracting);
    EXPECT_TRUE(line().flags & CTovLure::kComingBack);
    EXPECT_NEAR(line().x, -3.0f, 0.06f);
}

// The block has a section of its own so that it can move without the floor. A motion is written to
// pending and takes effect in commitSectionMotion; the line's next step then shifts the lure by
// the same amount.
TEST_F(CTovLureFastenedTest, ALureOnAMovingSectionRidesIt)
{
    ColBuilder col = floorMap();
    col.sections.push_back({});
    col.sections[1].shapes.push_back(block(-5.0f, 3.0f, 5.0f, 4.0f));
    fastenOn(col);
    ASSERT_EQ(line().anchor.section, 1);
    TovColSectionState* section = world->hitMap().getSectionState(1);
    section->flags |= TovColSectionState::kMoving;
    for (const auto& [dx, dy] : {std::pair{0.1f, 0.0f}, std::pair{0.0f, 0.05f}, std::pair{0.0f, -0.05f}}) {
        const float x0 = line().x, y0 = line().y;
        section->pending = section->current;
        section->pending.tx += dx;
        section->pending.ty += dy;
        world->hitMap().commitSectionMotion();
        step(kCast, 1);
        EXPECT_EQ(line().state, CTovLure::kFastened);
        EXPECT_NEAR(line().x, x0 + dx, 1e-4f) << dx << " " << dy;
        EXPECT_NEAR(line().y, y0 + dy, 1e-4f) << dx << " " << dy;
    }
    // A section turned off loses the anchor.
    world->hitMap().setSectionEnabled(1, false);
    step(kCast, 1);
    EXPECT_EQ(line().state, CTovLure::kRetracting);
}

// The throw follows the first segment, from the second point to the lure: .1 of its unit vector in
// x, and .2 of it in y plus .2 upward. The points are copied before release, so the expected
// speeds rest on the rope as it was.
TEST_F(CTovLureFastenedTest, ReleaseThrowsTheLureUpAndSpinsIt)
{
    fastenOn(ceilingMap());
    CTovLure& l = line();
    const TovRopePoint first = l.rope.points[0], second = l.rope.points[1];
    const float ux = first.x - second.x, uy = first.y - second.y, ul = std::hypot(ux, uy);
    sound->take();
    l.release(false, false);
    EXPECT_NEAR(l.speedX, ux / ul * 0.1f, 1e-6f);
    EXPECT_NEAR(l.speedY, uy / ul * 0.2f + 0.2f, 1e-6f);
    EXPECT_EQ(l.flags & (CTovLure::kSpinning | CTovLure::kSpinLeft), CTovLure::kSpinning);
    EXPECT_EQ(l.spinFrames, 45);
    EXPECT_EQ(l.state, CTovLure::kRetracting);
    EXPECT_TRUE(played(18));
    // The spin turns the aim by 10 of its 60 steps a frame, which is 60 degrees. It lasts 45
    // frames: one step here and 44 below.
    const int16_t aim = l.aimStep;
    step(kCast, 1);
    EXPECT_EQ(l.aimStep, (aim + 10) % 60);
    step(kCast, 44);
    EXPECT_FALSE(l.flags & CTovLure::kSpinning);

    player = std::make_unique<CTovPlayer>();
    fastenOn(ceilingMap());
    // With both arguments true the lure is idle at once and the rope has no points left. line() is
    // asked again because l belonged to the player just replaced.
    line().release(true, true);
    EXPECT_EQ(line().state, CTovLure::kIdle);
    EXPECT_EQ(line().rope.count, 0);
}

// An aim step is 6 degrees, and at 0 the tail points down this line. At the post's top, .1 below
// the lure, aim 1 is .1 x tan 6 = .0105 off centre and within the half width of .02, while aim 2
// is .0213 off and clear. The turn ends on the side the lure already leaned to: 5 goes to 2, and
// 55 to 58.
TEST_F(CTovLureFastenedTest, AlignToLineTakesTheFirstFreeTurnInOrder)
{
    struct Case {
        float wallHalfWidth;
        int16_t aim;
        bool fastened;
        int16_t wantAim;
        bool blocked;
    } cases[] = {
        // Nothing in the way: straight along the line.
        {0.0f, 5, false, 0, false},
        // A thin post under the lure blocks the turns to 0, 1 and 59.
        {0.02f, 5, false, 2, false},
        {0.02f, 55, false, 58, false},
        // A block under the lure leaves no turn free.
        {2.0f, 0, false, 0, true},
        {2.0f, 0, true, 0, true},
    };
    for (const Case& c : cases) {
        ColBuilder col = floorMap();
        col.sections.push_back({});
        if (c.wallHalfWidth > 0.0f)
            col.sections[1].shapes.push_back(block(-c.wallHalfWidth, 4.0f, c.wallHalfWidth, 4.9f));
        player = std::make_unique<CTovPlayer>();
        load(col);
        CTovLure& l = line();
        l.x = 0.0f;
        l.y = 5.0f;
        l.endX = 0.0f;
        l.endY = 2.0f;
        l.rope.count = 2;
        l.aimStep = c.aim;
        // A tail pointing straight up would be clear of the wide block, yet the call reports it
        // blocked: turns that far from the line are not taken. The aim still ends at 0.
        const bool blocked = l.alignToLine(c.fastened);
        EXPECT_EQ(blocked, c.blocked) << c.wallHalfWidth << " " << c.aim;
        EXPECT_EQ(l.aimStep, c.wantAim) << c.wallHalfWidth << " " << c.aim;
        const float a = float(l.aimStep) * 3.14159265f / 30.0f;
        EXPECT_NEAR(l.tailX, -std::sin(a) * 0.48f, 1e-5f);
        EXPECT_NEAR(l.tailY, 5.0f - std::cos(a) * 0.48f, 1e-5f);
    }
}

TEST_F(CTovLureFastenedTest, ABlockedTailReleasesTheFastenedLine)
{
    // Where the up-right cast from x 0 meets the ceiling: a pocket around it
    // (a section of its own, off while the lure flies) leaves the tail no way.
    const float hitX = (3.0f - CTovPlayer::kFeet) * std::tan(36.0f * 3.14159265f / 180.0f);
    ColBuilder col = ceilingMap();
    col.sections.push_back({});
    // The slab leaves a gap of .05 under the ceiling, where the lure sits. The side blocks stand
    // .3 away, nearer than the tail's length of .48, so it fits neither down nor sideways.
    col.sections[1].shapes.push_back(block(hitX - 0.35f, 2.5f, hitX + 0.35f, 2.95f));
    col.sections[1].shapes.push_back(block(hitX - 0.45f, 2.5f, hitX - 0.3f, 3.0f));
    col.sections[1].shapes.push_back(block(hitX + 0.3f, 2.5f, hitX + 0.45f, 3.0f));
    load(col);
    world->hitMap().setSectionEnabled(1, false);
    standAt(0.0f);
    castAndFly(kCast);
    ASSERT_EQ(line().state, CTovLure::kFastened);
    ASSERT_NEAR(line().x, hitX, 0.01f);
    world->hitMap().setSectionEnabled(1, true);
    step(kCast, 1);
    // The line is idle after this one step, while the flags set by the release remain.
    EXPECT_EQ(line().state, CTovLure::kIdle);
    EXPECT_EQ(line().flags & (CTovLure::kComingBack | CTovLure::kSpinning),
              CTovLure::kComingBack | CTovLure::kSpinning);
}

// The lure starts .22 from the corner the line is wrapped on, near enough for one step of
// retracting to reach it. With kHeld set it fastens on the corner, otherwise it goes on
// retracting.
TEST_F(CTovLureFastenedTest, RetractingOverAWrappedCornerWithTheButtonHeldFastensThere)
{
    ColBuilder col = floorMap();
    col.sections[0].shapes.push_back(block(2.0f, 2.0f, 4.0f, 4.0f));
    for (const bool held : {true, false}) {
        player = std::make_unique<CTovPlayer>();
        load(col);
        standAt(0.0f);
        CTovLure& l = line();
        l.state = CTovLure::kRetracting;
        l.flags = held ? CTovLure::kHeld : 0;
        l.x = 1.9f;
        l.y = 1.8f;
        CTovRope& rope = l.rope;
        rope.count = 3;
        rope.points[0] = {1.9f, 1.8f, 1.9f, 1.8f, 0.0f, 0, {}};
        // The block's bottom-left corner (point 3), the line bending left.
        rope.points[1] = {2.0f, 2.0f, 2.0f, 2.0f, 0.0f, TovRopePoint::kLeftTurn, {0, 0, 1, 3}};
        rope.points[2] = {player->x, player->y, player->x, player->y, 0.0f, 0, {}};
        rope.stretched = rope.natural = std::hypot(0.1f, 0.2f) + std::hypot(2.0f - player->x, 2.0f - player->y);
        sound->take();
        step(kCast, 1);
        if (!held) {
            EXPECT_EQ(l.state, CTovLure::kRetracting);
            continue;
        }
        EXPECT_EQ(l.state, CTovLure::kFastened);
        EXPECT_EQ(l.anchor.shape, 1);
        EXPECT_EQ(l.anchor.point, 3);
        EXPECT_FLOAT_EQ(l.anchorFraction, 0.0f);
        // The lure is kept .01 off the corner along the diagonal, which is .01 / sqrt 2 = .0071 on
        // each axis.
        EXPECT_NEAR(l.x, 2.0f - 0.01f / std::sqrt(2.0f), 1e-5f);
        EXPECT_NEAR(l.y, 2.0f - 0.01f / std::sqrt(2.0f), 1e-5f);
        EXPECT_TRUE(played(16));
    }
}

// The ceiling in section 0, the floor she casts from in section 1, which
// then goes away: she swings and bounces on the line about the point below
// the anchor where .016 x stretch^2 balances the gravity of .0075 (the air
// drag, quadratic in her speed, hardly damps a slow swing).
TEST_F(CTovLureFastenedTest, HangingSheSwingsAboutTheStretchThatBalancesHerWeight)
{
    ColBuilder col;
    col.bounds = {-50.0f, -50.0f, 50.0f, 50.0f};
    col.sections.push_back({});
    col.sections[0].shapes.push_back(block(-20.0f, 3.0f, 20.0f, 4.0f));
    col.sections.push_back({});
    col.sections[1].shapes.push_back(block(-20.0f, -1.0f, 20.0f, 0.0f));
    fastenOn(col);
    ASSERT_EQ(line().anchor.section, 0);
    world->hitMap().setSectionEnabled(1, false);
    constexpr int32_t kFrames = 3000, kSettle = 1000;
    int32_t mostPoints = 0;
    double stretch = 0.0, offset = 0.0;
    for (int32_t frame = 0; frame < kFrames; ++frame) {
        // The whole player is updated here, not the line alone, since her weight has to move her.
        player->update(kCast);
        mostPoints = std::max<int32_t>(mostPoints, line().rope.count);
        ASSERT_EQ(line().state, CTovLure::kFastened) << frame;
        // The first 1000 frames are left out of the sums; the mean stretch of the other 2000 is
        // compared with sqrt(.0075 / .016) = .685.
        if (frame >= kSettle) {
            stretch += line().rope.stretched - line().rope.natural;
            offset += player->x - line().x;
        }
    }
    EXPECT_NEAR(stretch / (kFrames - kSettle), std::sqrt(0.0075 / 0.016), 0.05);
    EXPECT_NEAR(offset / (kFrames - kSettle), 0.0, 0.2) << "about the point below the anchor";
    EXPECT_LE(mostPoints, int32_t(CTovRope::kMaxPoints));
    EXPECT_EQ(player->request.id, 8) << "the swing pose";
}

// The swing pose runs 0 to 1 as the segment at her hand turns from up-left
// over straight up to up-right, mirrored when she faces left.
TEST_F(CTovLureTest, TheSwingPoseFollowsTheSegmentAtHerHand)
{
    // The pose covers 45 degrees to each side of straight up. A segment that is level or points
    // down gives the middle, .5, and not the nearer end.
    struct Case {
        float dx, dy;
        bool facingLeft;
        float pose;
    } cases[] = {{-1.0f, 1.0f, false, 0.0f}, {0.0f, 1.0f, false, 0.5f}, {1.0f, 1.0f, false, 1.0f},
                 {1.0f, 1.0f, true, 0.0f},   {0.0f, -1.0f, false, 0.5f}, {1.0f, 0.0f, false, 0.5f}};
    for (const Case& c : cases) {
        CTovRope& rope = line().rope;
        rope.count = 2;
        rope.points[1].x = 2.0f;
        rope.points[1].y = 1.0f;
        rope.points[0].x = 2.0f + c.dx;
        rope.points[0].y = 1.0f + c.dy;
        player->state = c.facingLeft ? CTovPlayer::kFacingLeft : 0;
        EXPECT_NEAR(player->swingPose(), c.pose, 1e-5f) << c.dx << " " << c.dy << " " << c.facingLeft;
    }
}

// On the ground a walk leans against the line: its pull on her speed is .4
// of the full one, .3 when it pulls against her facing.
TEST_F(CTovLureFastenedTest, WalkingOnTheGroundTheLinePullsLess)
{
    // The cast went up and to the right, so the line pulls toward +x: along her facing when she
    // looks right, against it when she looks left.
    struct Case {
        bool facingLeft;
        uint16_t walk;
        float factor;
    } cases[] = {{false, CTovPlayer::kRight, 0.4f}, {true, CTovPlayer::kLeft, 0.3f}};
    for (const Case& c : cases) {
        player = std::make_unique<CTovPlayer>();
        fastenOn(ceilingMap());
        line().rope.natural = line().rope.stretched - 1.0f;
        player->state = CTovPlayer::kGround | (c.facingLeft ? CTovPlayer::kFacingLeft : 0);
        player->walkInput = int16_t(c.facingLeft ? -1 : 1);
        // From a speed of 0, what applyLinePull leaves is the reduced pull alone.
        player->speedX = 0.0f;
        player->speedY = 0.0f;
        TovRopePull full;
        float x = 0.0f, y = 0.0f;
        line().applyRopePull(full, &x, &y, 0, 1.0f, 0.05f);
        player->applyLinePull();
        EXPECT_NEAR(player->speedX, x * c.factor, 1e-6f) << c.factor;
        EXPECT_NEAR(player->speedY, y * c.factor, 1e-6f) << c.factor;
        // With no pull at all both sides above would be 0 and any factor would pass.
        EXPECT_GT(std::hypot(x, y), 0.0f);
    }
}

} // namespace
