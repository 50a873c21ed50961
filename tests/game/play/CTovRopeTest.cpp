/*
 * Exercises the rope's bend points against small hit maps: wrapping round corners, unwrapping,
 * riding on moving sections, snapping, reeling in and tension. The fixture builds a map, binds it
 * to the rope and feeds it end positions through update(), which answers 1 while the rope holds
 * and -1 when it snaps. points[0] is the tail, the points after it are corners, and count includes
 * the heroine's end. The rope keeps its points between updates, so the path walked matters as well
 * as the final position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/play/collision/CTovFieldCol.h"
#include "game/play/line/CTovRope.h"
#include "tests/game/play/ColMaps.h"

namespace {

using qx::test::Col;

// Clockwise square; edge 0 is the top.
Col::Shape square(float x0, float y0, float x1, float y1, uint16_t code = 0x0001)
{
    return {{{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}}, code, 0xFFFFFFFFu};
}

// A clockwise ring of n points of radius r about the origin.
Col::Shape ring(int n, float r)
{
    Col::Shape shape{{}, 0x0001, 0xFFFFFFFFu};
    for (int i = 0; i < n; ++i) {
        // Sine for x and cosine for y start the ring at the top and run it clockwise, the winding
        // that square() uses too.
        const float a = static_cast<float>(i) * 6.2831853f / static_cast<float>(n);
        shape.points.push_back({r * std::sin(a), r * std::cos(a)});
    }
    return shape;
}

// Section 0 holds the fixed shapes; section 1 exists only when moving shapes are passed, so
// moveSection() needs a load() that had some.
class RopeOn : public ::testing::Test {
protected:
    void load(std::vector<Col::Shape> shapes, std::vector<Col::Shape> moving = {})
    {
        Col col;
        col.bounds = {-30.0f, -10.0f, 30.0f, 20.0f};
        col.sections.push_back({});
        col.sections[0].shapes = std::move(shapes);
        if (!moving.empty()) {
            col.sections.push_back({});
            col.sections[1].shapes = std::move(moving);
        }
        m_file = col.write();
        ASSERT_TRUE(m_col.parse(m_file.data(), m_file.size()));
        rope.bind(&m_col);
    }
    // Walks the heroine in small steps to (x, y); the last step's answer.
    int32_t walkTo(float x, float y, int32_t mode = CTovRope::kFastened)
    {
        const float dx = x - ends.heroineX, dy = y - ends.heroineY;
        // Steps are at most 0.25 long, so a walk does not trip the sudden-stretch limit: 7 units
        // from (-1, 5) to (6, 5) take 28 updates. A walk to where she already stands makes no
        // update and answers 1.
        const int steps = static_cast<int>(std::ceil(std::hypot(dx, dy) / 0.25f));
        int32_t answer = 1;
        for (int i = 1; i <= steps && answer == 1; ++i) {
            TovRopeEnds at = ends;
            at.heroineX = ends.heroineX + dx * static_cast<float>(i) / static_cast<float>(steps);
            at.heroineY = ends.heroineY + dy * static_cast<float>(i) / static_cast<float>(steps);
            answer = rope.update(mode, false, at);
            maxCount = std::max(maxCount, rope.count);
        }
        // The ends move to the target even if the rope snapped on the way, so check the answer
        // before walking on.
        ends.heroineX = x;
        ends.heroineY = y;
        return answer;
    }

    // Section 1 moves by (dx, dy) this frame.
    void moveSection(float dx, float dy)
    {
        TovColSectionState* state = m_col.getSectionState(1);
        state->flags |= TovColSectionState::kMoving;
        // Starting from the current placement makes dx and dy relative to where the section stands
        // now; the commit then makes the move visible to the next update.
        state->pending = state->current;
        state->pending.tx += dx;
        state->pending.ty += dy;
        m_col.commitSectionMotion();
    }

    CTovRope rope;
    TovRopeEnds ends;
    uint16_t maxCount = 0;

private:
    std::vector<uint8_t> m_file;
    CTovFieldCol m_col;
};

TEST_F(RopeOn, LCornerWrapsAndUnwrapsAsSheWalksBack)
{
    load({square(0, 0, 4, 4)});
    ends = {-1.0f, 5.0f, 0.0f, -1.0f, 5.0f};
    ASSERT_EQ(rope.update(CTovRope::kFastened, true, ends), 1);
    ASSERT_EQ(walkTo(6.0f, 5.0f), 1);
    EXPECT_EQ(rope.count, 2);
    ASSERT_EQ(walkTo(6.0f, 2.0f), 1);
    ASSERT_EQ(rope.count, 3);
    EXPECT_FLOAT_EQ(rope.points[1].x, 4.0f);
    EXPECT_FLOAT_EQ(rope.points[1].y, 4.0f);
    // The bent length is 5.099 from the tail to the corner plus 2.828 from there to her, 7.927 in
    // all.
    EXPECT_NEAR(rope.stretched, std::hypot(5.0f, 1.0f) + std::hypot(2.0f, 2.0f), 1e-4f);
    ASSERT_EQ(walkTo(6.0f, 5.0f), 1);
    EXPECT_EQ(rope.count, 2);
}

TEST_F(RopeOn, TheTailSweepingPastACornerWrapsIt)
{
    load({square(0, 0, 2, 2)});
    ends = {1.5f, 2.2f, 0.0f, 1.5f, 2.2f};
    ASSERT_EQ(rope.update(CTovRope::kFlying, true, ends), 1);
    ASSERT_EQ(walkTo(-3.0f, 3.0f, CTovRope::kFlying), 1);
    ASSERT_EQ(rope.count, 2);
    // She stays at (-3, 3) while the tail jumps. The straight line to (2.4, 1.6) passes x 2 at y
    // 1.70, under the corner at (2, 2), but x 0 at y 2.22, above the other one, so a single corner
    // is added.
    ends.tailX = 2.4f;
    ends.tailY = 1.6f;
    ASSERT_EQ(rope.update(CTovRope::kFlying, false, ends), 1);
    ASSERT_EQ(rope.count, 3);
    EXPECT_FLOAT_EQ(rope.points[1].x, 2.0f);
    EXPECT_FLOAT_EQ(rope.points[1].y, 2.0f);
    EXPECT_EQ(rope.points[1].side, TovRopePoint::kLeftTurn);
    // A free line has no tension.
    EXPECT_FLOAT_EQ(rope.natural, rope.stretched);
}

TEST_F(RopeOn, MovingSectionsCarryTheirCornersAndSnapThroughAWall)
{
    struct Case {
        float dx;
        int32_t answer;
        float cornerX;
    };
    // A shift of 0.5 carries the corner from x 2 to 2.5. A shift of 4 would carry it to 6, through
    // the wall face at x 5, so the rope snaps and the corner keeps its old place.
    for (const Case c : {Case{0.5f, 1, 2.5f}, Case{4.0f, -1, 2.0f}}) {
        load({square(5, -5, 6, 10)}, {square(0, 0, 2, 2)});
        // The rope outlives the loop pass, so the points of the previous case must go before the
        // new walk.
        rope.clear();
        ends = {-1.0f, 3.0f, 0.0f, -1.0f, 3.0f};
        ASSERT_EQ(rope.update(CTovRope::kFastened, true, ends), 1);
        ASSERT_EQ(walkTo(4.0f, 3.0f), 1);
        ASSERT_EQ(walkTo(4.0f, 1.0f), 1);
        ASSERT_EQ(rope.count, 3) << c.dx;
        ASSERT_EQ(rope.points[1].contact.section, 1);
        moveSection(c.dx, 0.0f);
        EXPECT_EQ(rope.update(CTovRope::kFastened, false, ends), c.answer) << c.dx;
        EXPECT_FLOAT_EQ(rope.points[1].x, c.cornerX) << c.dx;
        EXPECT_FLOAT_EQ(rope.points[1].y, 2.0f) << c.dx;
    }
}

TEST_F(RopeOn, WindingAroundAPostSnapsBeforeASeventeenthPoint)
{
    load({ring(40, 2.0f)});
    ends = {0.0f, 2.6f, 0.0f, 0.0f, 3.0f};
    ASSERT_EQ(rope.update(CTovRope::kFastened, true, ends), 1);
    int32_t answer = 1;
    for (int step = 1; step <= 400 && answer == 1; ++step) {
        // She circles at radius 3 while the tail stays put. Corners are 0.157 radians apart and a
        // step is 0.05, so a new corner comes up about every three steps; 400 steps make a little
        // over three turns, enough to use up the points.
        const float a = static_cast<float>(step) * 0.05f;
        TovRopeEnds at = ends;
        at.heroineX = 3.0f * std::sin(a);
        at.heroineY = 3.0f * std::cos(a);
        answer = rope.update(CTovRope::kFastened, false, at);
        // Counting the updates that held gives the longest rope that was still whole, which must
        // reach kMaxPoints exactly.
        if (answer == 1)
            maxCount = std::max(maxCount, rope.count);
    }
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(maxCount, CTovRope::kMaxPoints);
    EXPECT_LE(rope.count, CTovRope::kMaxPoints);
}

TEST_F(RopeOn, SuddenStretchSnaps)
{
    // The block lies far from the line, so nothing but the length can decide the answer.
    load({square(20, 0, 21, 1)});
    struct Case {
        float to;
        int32_t answer;
    };
    // From a length of 5, a jump to 6.9 adds 1.9 in one update and holds, while 7.05 adds 2.05 and
    // snaps.
    for (const Case c : {Case{6.9f, 1}, Case{7.05f, -1}}) {
        rope.clear();
        ends = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        ASSERT_EQ(walkTo(5.0f, 0.0f), 1);
        TovRopeEnds jump = ends;
        jump.heroineX = c.to;
        EXPECT_EQ(rope.update(CTovRope::kFastened, false, jump), c.answer) << c.to;
    }
}

TEST_F(RopeOn, ReelInShortensDropsPointsAndStopsOnACorner)
{
    load({square(0, 0, 4, 4)});
    ends = {-1.0f, 5.0f, 0.0f, -1.0f, 5.0f};
    rope.update(CTovRope::kFastened, true, ends);
    walkTo(6.0f, 5.0f);
    walkTo(6.0f, 2.0f);
    ASSERT_EQ(rope.count, 3);
    // Both runs start from copies of the same rope, with segments of 5.099 and 2.828.
    CTovRope held = rope;
    EXPECT_EQ(held.reelIn(1.0f, true), 1);
    EXPECT_NEAR(std::hypot(held.points[0].x - 4.0f, held.points[0].y - 4.0f), std::hypot(5.0f, 1.0f) - 1.0f, 1e-4f);
    EXPECT_EQ(held.points[0].contact.shape, -1);
    // After the first pull 4.099 is left before the corner. With the flag set the tail stops there
    // and answers 2, and the remaining 0.901 of the pull is not spent on the next segment.
    EXPECT_EQ(held.reelIn(5.0f, true), 2);
    EXPECT_EQ(held.count, 2);
    EXPECT_FLOAT_EQ(held.points[0].x, 4.0f);
    CTovRope loose = rope;
    // Without the flag the pull of 6 goes past the corner: the point is dropped and 0.901 comes
    // off the second segment. That leaves 1.927, so the next pull of 10 uses up the line and
    // answers 0.
    EXPECT_EQ(loose.reelIn(6.0f, false), 1);
    EXPECT_EQ(loose.count, 2);
    EXPECT_EQ(loose.reelIn(10.0f, false), 0);
}

TEST(CTovRope, TensionGrowsWithTheSquareOfTheStretchUpToTheCap)
{
    CTovRope rope;
    TovRopeEnds ends{0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    // Half-unit steps lay out a straight rope of length 5 with no map bound.
    for (int i = 1; i <= 10; ++i) {
        ends.heroineY = -0.5f * static_cast<float>(i);
        ASSERT_EQ(rope.update(CTovRope::kFlying, false, ends), 1);
    }
    ASSERT_FLOAT_EQ(rope.stretched, 5.0f);
    struct Case {
        float natural;
        float cap;
        float strength;
        float move;
    };
    // The strength is 0.016 times the stretch squared: natural 4 gives a stretch of 1 and 0.016,
    // natural 2 gives 3 and 0.144. A cap of 0.05 cuts the latter, and a cap of 0 means no limit.
    for (const Case c : {Case{5.0f, 0.0f, 0.0f, 0.0f}, Case{4.0f, 0.0f, 0.016f, 0.016f},
                         Case{2.0f, 0.05f, 0.05f, 0.05f}, Case{2.0f, 0.0f, 0.144f, 0.144f}}) {
        rope.natural = c.natural;
        TovRopePull lure{1.0f, 1.0f, 1.0f, 1.0f};
        rope.calcTension(1.0f, lure, 1, c.cap);
        EXPECT_NEAR(lure.strength, c.strength, 1e-6f) << c.natural;
        EXPECT_NEAR(lure.y, 1.0f - c.move, 1e-6f) << c.natural;
        // The lure at the tail is drawn down towards her and she is drawn up towards it, by the
        // same amount.
        TovRopePull heroine{0.0f, 0.0f};
        rope.calcTension(1.0f, heroine, 0, c.cap);
        EXPECT_NEAR(heroine.y, c.move, 1e-6f) << c.natural;
    }
    // Stretched is still 5 and natural still 2, so there is tension, but the two points coincide
    // and give no direction. The pull must come back unchanged, not as NaN from a division by zero
    // length.
    rope.points[1] = rope.points[0];
    rope.points[0].length = 0.0f;
    TovRopePull none{1.0f, 1.0f};
    rope.calcTension(1.0f, none, 1, 0.0f);
    EXPECT_EQ(none.x, 1.0f);
    EXPECT_EQ(none.y, 1.0f);
    EXPECT_EQ(none.strength, 0.0f);
}

} // namespace
