/*
 * Checks the scalar helpers of RMathUtil and the small RPointT type, mostly with tables of inputs
 * and expected results. The tables fix conventions that callers depend on: how halves round, which
 * way yaw and pitch turn, and which sign atan2 gives on the negative x axis. Comparisons are exact
 * where the result must match fully and use a tolerance for other trigonometric results.
 */
#include "engine/core/RMathUtil.h"
#include "engine/core/RPointT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

TEST(RMathUtil, ToNearestRoundsHalvesAwayFromZero) {
    // 0.49999997f is the largest float below 0.5. Adding 0.5 and taking the floor would fail for
    // it, because the sum rounds up to 1.0 and the result would be 1 instead of 0.
    const struct {
        float in;
        float out;
    } cases[] = {
        {2.5f, 3.0f}, {-2.5f, -3.0f}, {-0.5f, -1.0f}, {0.49f, 0.0f}, {0.49999997f, 0.0f},
        {-0.49999997f, 0.0f}, {1.5f, 2.0f}, {-1.4f, -1.0f}, {0.0f, 0.0f}, {7.0f, 7.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RMathUtil::toNearest(c.in), c.out) << c.in;
}

TEST(RMathUtil, ClampsTakeBoundsInEitherOrder) {
    // Rows with 10 before 0 pass the upper bound first and must give the same results as the
    // ordered ones. The last row has equal bounds, which leaves a single possible value.
    const struct {
        float v, a, b, out;
    } floats[] = {
        {5, 10, 0, 5}, {-1, 10, 0, 0}, {11, 10, 0, 10}, {5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10}, {3, 3, 3, 3},
    };
    for (const auto& c : floats)
        EXPECT_EQ(RMathUtil::clampf(c.v, c.a, c.b), c.out) << c.v << " " << c.a << " " << c.b;
    const struct {
        int32_t v, a, b, out;
    } ints[] = {
        {5, 10, 0, 5}, {-1, 10, 0, 0}, {11, 10, 0, 10}, {-1, 0, 10, 0}, {11, 0, 10, 10},
    };
    for (const auto& c : ints)
        EXPECT_EQ(RMathUtil::clampi(c.v, c.a, c.b), c.out) << c.v << " " << c.a << " " << c.b;
}

TEST(RMathUtil, DirectionToYawPitch) {
    // Angles are (pitch, yaw, 0) and +z is the zero direction. Looking up gives a negative pitch:
    // (1, 1, 0) rises 1 over a horizontal length of 1, hence -pi/4. Straight up or down has no
    // horizontal part, and yaw is then 0.
    const struct {
        RVector3 dir;
        RVector3 angles;
    } cases[] = {
        {{0, 0, 1}, {0, 0, 0}},
        {{1, 0, 0}, {0, kPi / 2, 0}},
        {{0, 1, 0}, {-kPi / 2, 0, 0}},
        {{0, -1, 0}, {kPi / 2, 0, 0}},
        {{0, 0, -1}, {0, kPi, 0}},
        {{1, 1, 0}, {-kPi / 4, kPi / 2, 0}},
    };
    for (const auto& c : cases) {
        const RVector3 a = RMathUtil::directionToYawPitch(c.dir);
        EXPECT_NEAR(a.x, c.angles.x, 1e-6f) << c.dir.x << "," << c.dir.y << "," << c.dir.z;
        EXPECT_NEAR(a.y, c.angles.y, 1e-6f) << c.dir.x << "," << c.dir.y << "," << c.dir.z;
        EXPECT_EQ(a.z, 0.0f);
    }
}

TEST(RMathUtil, MaxRefPrefersTheFirstOnATie) {
    float a = 1.0f, b = 1.0f;
    // Addresses are compared because the values are equal here; only the identity of the returned
    // reference shows which argument won.
    EXPECT_EQ(&RMathUtil::maxRef(a, b), &a);
    b = 2.0f;
    EXPECT_EQ(&RMathUtil::maxRef(a, b), &b);
    RMathUtil::maxRef(a, b) = 5.0f;
    EXPECT_EQ(b, 5.0f);
}

TEST(RMathUtil, FloatHelpers) {
    EXPECT_EQ(RMathUtil::fabs(-2.5f), 2.5f);
    EXPECT_EQ(RMathUtil::absf(-0.0f), 0.0f);
    EXPECT_EQ(RMathUtil::sqrt(16.0f), 4.0f);
    EXPECT_EQ(RMathUtil::ceil(-1.5f), -1.0f);
    EXPECT_EQ(RMathUtil::floorf(-1.5f), -2.0f);
    // The result takes the sign of the dividend: -7 = -2 * 3 - 1, and 7 = -2 * -3 + 1.
    EXPECT_EQ(RMathUtil::fmodf(-7.0f, 3.0f), -1.0f);
    EXPECT_EQ(RMathUtil::fmodf(7.0f, -3.0f), 1.0f);
    EXPECT_NEAR(RMathUtil::acos(0.0f), kPi / 2, 1e-7f);
    EXPECT_NEAR(RMathUtil::asin(1.0f), kPi / 2, 1e-7f);
    EXPECT_NEAR(RMathUtil::sin(kPi / 6), 0.5f, 1e-7f);
    EXPECT_NEAR(RMathUtil::cos(kPi / 3), 0.5f, 1e-7f);
    EXPECT_NEAR(RMathUtil::tan(kPi / 4), 1.0f, 1e-6f);
}

TEST(RMathUtil, Atan2StaysInTheHalfOpenRange) {
    // (-pi, pi]: the negative x axis gives +pi from either side of zero.
    const struct {
        float y, x, angle;
    } cases[] = {
        {0.0f, -1.0f, kPi},          {-0.0f, -1.0f, kPi},         {-0.0f, -INFINITY, kPi},
        {1.0f, 0.0f, kPi / 2},       {-1.0f, 0.0f, -kPi / 2},     {-0.0f, 1.0f, -0.0f},
        {-1e-8f, -1.0f, kPi},        {-1e-6f, -1.0f, -3.14159155f},
    };
    // For y = -1e-8 the true angle is so close to -pi that it rounds to it, and must come out as
    // +pi. For y = -1e-6 a float above -pi exists, so the result stays negative.
    for (const auto& c : cases) {
        EXPECT_EQ(RMathUtil::atan2(c.y, c.x), c.angle) << c.y << ", " << c.x;
        // Needed besides the comparison above, since -0.0f == 0.0f would hide a lost sign in the
        // row that expects -0.
        EXPECT_EQ(std::signbit(RMathUtil::atan2(c.y, c.x)), std::signbit(c.angle)) << c.y << ", " << c.x;
    }
}

TEST(RPointT, HoldsXThenY) {
    // Being constexpr, this also proves that the constructor works at compile time.
    constexpr RPointT<int32_t> p(3, -4);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, -4);
    EXPECT_EQ(p, RPointT<int32_t>(3, -4));
    EXPECT_EQ(RPointT<int32_t>(), RPointT<int32_t>(0, 0));
}

}
