#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/RAabb.h"

namespace {

RAabb box(float x0, float y0, float z0, float x1, float y1, float z1)
{
    RAabb b;
    b.min[0] = x0;
    b.min[1] = y0;
    b.min[2] = z0;
    b.max[0] = x1;
    b.max[1] = y1;
    b.max[2] = z1;
    return b;
}

uint32_t bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

TEST(RAabbTest, EmptyBox)
{
    const RAabb e = RAabb::empty();
    EXPECT_EQ(bits(e.min[0]), 0x7CF0BDC2u);
    EXPECT_EQ(bits(e.max[2]), 0xFCF0BDC2u);
    EXPECT_FALSE(e.isValid());
    RAabb out = box(0, 0, 0, 1, 1, 1);
    RMatrix34 m;
    m.setTranslation(RVector3(5, 5, 5));
    RAabb::transform(out, e, m);
    EXPECT_FALSE(out.isValid());
    EXPECT_EQ(out.min[1], RAabb::EMPTY_BOUND);
    EXPECT_EQ(out.max[1], -RAabb::EMPTY_BOUND);
}

TEST(RAabbTest, TransformUsesTheSignOfEachElement)
{
    // The x row negated and translated by 10: x runs from 9 to 10.
    RMatrix34 m;
    m.m[0] = -1;
    m.m[3] = 10;
    RAabb out;
    RAabb::transform(out, box(0, 0, 0, 1, 2, 3), m);
    EXPECT_FLOAT_EQ(out.min[0], 9);
    EXPECT_FLOAT_EQ(out.max[0], 10);
    EXPECT_FLOAT_EQ(out.max[1], 2);
    EXPECT_FLOAT_EQ(out.max[2], 3);

    // A flat box stays valid.
    RAabb::transform(out, box(0, 1, 0, 1, 1, 1), RMatrix34());
    EXPECT_TRUE(out.isValid());
    EXPECT_FLOAT_EQ(out.min[1], 1);
}

TEST(RAabbTest, TransformByRotationBoundsTheCorners)
{
    RMatrix34 m;
    m.setRotationZ(0.5f);
    m.m[7] = 2;
    const RAabb src = box(-1, -2, -3, 4, 5, 6);
    RAabb out;
    RAabb::transform(out, src, m);
    // The tight box of the eight transformed corners.
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    for (int k = 0; k < 8; ++k) {
        const RVector3 p = m.transformPoint(RVector3(k & 1 ? src.max[0] : src.min[0], k & 2 ? src.max[1] : src.min[1],
                                                     k & 4 ? src.max[2] : src.min[2]));
        const float v[3] = {p.x, p.y, p.z};
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], v[i]);
            hi[i] = std::max(hi[i], v[i]);
        }
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(out.min[i], lo[i], 1e-5f) << i;
        EXPECT_NEAR(out.max[i], hi[i], 1e-5f) << i;
    }
    EXPECT_NEAR(out.max[0], std::cos(0.5f) * 4 + std::sin(0.5f) * 2, 1e-5f);
}

TEST(RAabbTest, IntersectSegment)
{
    const RAabb unit = box(0, 0, 0, 1, 1, 1);
    EXPECT_FLOAT_EQ(RAabb::intersectSegment(unit, RVector3(-2, 0.5f, 0.5f), RVector3(4, 0, 0)), 0.5f);
    EXPECT_EQ(RAabb::intersectSegment(unit, RVector3(0.5f, 0.5f, 0.5f), RVector3(9, 9, 9)), 0.0f);
    EXPECT_EQ(RAabb::intersectSegment(unit, RVector3(1, 0.5f, 0.5f), RVector3(1, 0, 0)), 0.0f); // on a face
    EXPECT_EQ(bits(RAabb::intersectSegment(unit, RVector3(-2, 0.5f, 0.5f), RVector3(1, 0, 0))), 0x7149F2CAu);
    EXPECT_EQ(RAabb::intersectSegment(unit, RVector3(-2, 0.5f, 0.5f), RVector3(-4, 0, 0)), RAabb::MISS);
    // Entering through the top: the y axis wins.
    EXPECT_FLOAT_EQ(RAabb::intersectSegment(unit, RVector3(0.5f, 3, 0.5f), RVector3(0, -4, 0)), 0.5f);
    // Reaches the x plane, but beside the box.
    EXPECT_EQ(RAabb::intersectSegment(unit, RVector3(-1, 5, 0.5f), RVector3(2, 0, 0)), RAabb::MISS);
    // Diagonal entry: the larger parameter wins.
    EXPECT_FLOAT_EQ(RAabb::intersectSegment(unit, RVector3(-1, -3, 0.5f), RVector3(2, 4, 0)), 0.75f);
}

RMatrix44 clipIdentity()
{
    RMatrix44 m; // clip = (x, y, z, 1): the view volume is the cube [-1, 1]^3
    return m;
}

TEST(RAabbTest, ViewVolume)
{
    const RMatrix44 vp = clipIdentity();
    EXPECT_TRUE(RAabb::testViewVolume(box(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f), vp));
    EXPECT_FALSE(RAabb::testViewVolume(box(0, 0, -5, 1, 1, -2), vp));   // every corner cz < -cw
    EXPECT_FALSE(RAabb::testViewVolume(box(2, -1, -1, 3, 1, 1), vp));   // wholly right of x = w
    EXPECT_TRUE(RAabb::testViewVolume(box(0.9f, 0.9f, 0.9f, 5, 5, 5), vp)); // one corner inside
    EXPECT_TRUE(RAabb::testViewVolume(box(-5, -5, -5, 5, 5, 5), vp));   // encloses the volume
    // Corners outside different planes only: not culled.
    EXPECT_FALSE(RAabb::testViewVolume(box(-3, 2, 0, 3, 3, 0), vp));   // every corner above y = w
    EXPECT_TRUE(RAabb::testViewVolume(box(-3, -0.5f, 0, 3, 0.5f, 0), vp));
    RMatrix44 persp;
    persp.setPerspective(1.0f, 1.0f, 1.0f, 100.0f);
    EXPECT_TRUE(RAabb::testViewVolume(box(-1, -1, -11, 1, 1, -9), persp));
    EXPECT_FALSE(RAabb::testViewVolume(box(-1, -1, 9, 1, 1, 11), persp));   // behind the eye
    EXPECT_FALSE(RAabb::testViewVolume(box(-1, -1, -300, 1, 1, -200), persp)); // beyond the far plane
}

} // namespace
