/*
 * Builds ropes from plain point lists and checks the ribbon of quads that build() lays along them.
 * ropeThrough() makes a rope at rest, whose stretched and natural lengths agree, and a test then
 * changes the fields it is about before calling build(). The checks read back the strip's width,
 * its paired minus and plus edge vertices, the texture rows in v and the quad count. No graphics
 * context is needed, as the results are plain numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/play/line/CTovRopeMesh.h"
#include "game/play/line/TovRopeStrip.h"

namespace {

// A free rope through the given points, its end point on the last one.
CTovRope ropeThrough(std::initializer_list<std::pair<float, float>> at)
{
    // Needs at least one point, because the end position is read from index count - 1. A single
    // point leaves the segment loop idle and both lengths at 0.
    CTovRope rope;
    for (const auto& [x, y] : at) {
        TovRopePoint& p = rope.points[rope.count++];
        p.x = x;
        p.y = y;
    }
    float sum = 0.0f;
    for (uint16_t i = 0; i + 1 < rope.count; ++i) {
        rope.points[i].length = std::hypot(rope.points[i + 1].x - rope.points[i].x,
                                           rope.points[i + 1].y - rope.points[i].y);
        sum += rope.points[i].length;
    }
    rope.stretched = rope.natural = sum;
    rope.endX = rope.points[rope.count - 1].x;
    rope.endY = rope.points[rope.count - 1].y;
    return rope;
}

// Twice the triangle's area, from the cross product of two edges. It is positive when a, b, c run
// counter-clockwise with y up, so equal signs mean equal winding.
float signedArea(const RVector3& a, const RVector3& b, const RVector3& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

TEST(TovRopeStrip, HiddenBelowTwoPoints)
{
    CTovRope rope = ropeThrough({{0.0f, 0.0f}});
    TovRopeStrip strip;
    strip.build(rope);
    EXPECT_EQ(strip.quadCount, 0u);
}

TEST(TovRopeStrip, WidthThinsWithStretchDownToItsFloor)
{
    struct Case {
        float over;
        float width;
    };
    // The expected values follow 0.08 * 5 / (9 + over), held between 0.02 and 0.08. An over of 3
    // gives 0.08 * 5 / 12, -5 would give 0.1 and is cut to 0.08, and 100 would give about 0.004
    // and is raised to 0.02.
    for (const Case c : {Case{0.0f, 0.08f * 5.0f / 9.0f}, Case{-5.0f, 0.08f}, Case{-4.0f, 0.08f},
                         Case{3.0f, 0.08f * 5.0f / 12.0f}, Case{100.0f, 0.02f}}) {
        CTovRope rope = ropeThrough({{0.0f, 0.0f}, {4.0f, 0.0f}});
        rope.natural = rope.stretched - c.over;
        TovRopeStrip strip;
        strip.build(rope);
        EXPECT_NEAR(strip.width, c.width, 1e-6f) << c.over;
        // The width counts from the centre line to one edge, so the two edges lie twice that
        // apart.
        EXPECT_NEAR(strip.plus[0].y - strip.minus[0].y, 2.0f * c.width, 1e-6f) << c.over;
    }
}

TEST(TovRopeStrip, QuadsWindAlikeAndTextureRowsFollowTheLength)
{
    CTovRope rope = ropeThrough({{0.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, -2.0f}, {0.0f, -3.0f}, {-1.0f, 1.0f}});
    rope.natural = rope.stretched * 0.5f;
    rope.lureZ = 0.3f;
    rope.endZ = 0.7f;
    TovRopeStrip strip;
    strip.build(rope);
    ASSERT_EQ(strip.quadCount, 4u);
    float running = 0.0f;
    for (uint32_t k = 0; k < strip.quadCount; ++k) {
        // The two triangles setQuadPoints makes of (a-, b+, a+, b-).
        const RVector3 &aMinus = strip.minus[k], &aPlus = strip.plus[k];
        const RVector3 &bMinus = strip.minus[k + 1], &bPlus = strip.plus[k + 1];
        EXPECT_GT(signedArea(aMinus, bPlus, aPlus), 0.0f) << k;
        EXPECT_GT(signedArea(aMinus, bMinus, bPlus), 0.0f) << k;
        // With the rope at twice its natural length, a row is a quarter of the length run so far:
        // the first two segments of 2 give rows 0, 0.5 and 1.
        EXPECT_NEAR(strip.v[k], 0.5f * running * 0.5f, 1e-5f) << k;
        running += rope.points[k].length;
    }
    EXPECT_NEAR(strip.v[4], 0.5f * running * 0.5f, 1e-5f);
    // The corner's vertices stand off along the bisector's normal, farther
    // than the width by 1 / cos of the half turn.
    const float off = std::hypot(strip.plus[1].x - 2.0f, strip.plus[1].y);
    // The rope turns by 90 degrees at (2, 0), and 1 / cos 45 is the square root of 2.
    EXPECT_NEAR(off, strip.width * std::sqrt(2.0f), 1e-5f);
    // The last point takes endZ, the one before it lureZ, and the first stays at 0.
    EXPECT_FLOAT_EQ(strip.plus[4].z, 0.7f);
    EXPECT_FLOAT_EQ(strip.minus[3].z, 0.3f);
    EXPECT_FLOAT_EQ(strip.plus[0].z, 0.0f);
}

TEST(TovRopeStrip, SharpTurnsStandOffTwiceTheWidth)
{
    // The rope nearly doubles back: half the turn is about 86 degrees, where 1 / cos would be
    // about 16. The corner must stop at 2 instead, or a long spike would stick out.
    CTovRope rope = ropeThrough({{0.0f, 0.0f}, {4.0f, 0.0f}, {0.0f, 0.5f}});
    TovRopeStrip strip;
    strip.build(rope);
    const float off = std::hypot(strip.plus[1].x - 4.0f, strip.plus[1].y);
    EXPECT_NEAR(off, 2.0f * strip.width, 1e-5f);
}

} // namespace
