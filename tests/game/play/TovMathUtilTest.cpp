/*
 * Checks the shared math helpers: the random generator, easing, counters, angle wrapping and 4x4
 * matrices. The generator is one static state, so the tests that draw from it use a fixture that
 * puts it back, while the others are plain tests. Matrices are flat arrays of rows with the
 * translation in the last row, and a product applies its left factor first. The local rotation and
 * compose helpers build known matrices for decomposeMatrix to take apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/RMathUtil.h"
#include "game/play/TovMathUtil.h"

namespace {

constexpr float kPi = 3.1415927f;

// Restores the generator so that no test depends on another's draws.
class TovMathUtilRandom : public testing::Test {
protected:
    void TearDown() override { TovMathUtil::randomState = saved; }
    // Captured when the fixture is constructed, which gtest does anew for each test, so it holds
    // the state from before the test body reseeds.
    TovMathUtil::RandomState saved = TovMathUtil::randomState;
};

// Takes axis 0 to 2 and fills the plane of the two axes that follow it cyclically. For axis 1
// these are 2 and 0, so the sine lands in m[8] and its negative in m[2], the same layout that
// rotationY is checked for below.
void rotation(float m[16], int32_t axis, float angle)
{
    TovMathUtil::setIdentity(m);
    const float s = RMathUtil::sin(angle);
    const float c = RMathUtil::cos(angle);
    const int32_t a = (axis + 1) % 3;
    const int32_t b = (axis + 2) % 3;
    m[a * 4 + a] = c;
    m[a * 4 + b] = s;
    m[b * 4 + a] = -s;
    m[b * 4 + b] = c;
}

// Rows scaled, then turned about z, x and y (angles given as y, x, z, the
// order decomposeMatrix answers in), then moved.
void compose(float m[16], const float angles[3], const float scales[3], const float translation[3])
{
    float turn[16];
    float step[16];
    rotation(turn, 2, angles[2]);
    rotation(step, 0, angles[1]);
    // The output is also the left input here, which relies on multiplyMatrix allowing overlap.
    TovMathUtil::multiplyMatrix(turn, turn, step);
    TovMathUtil::rotationY(step, angles[0]);
    TovMathUtil::multiplyMatrix(turn, turn, step);
    TovMathUtil::setIdentity(step);
    for (int32_t i = 0; i < 3; ++i)
        TovMathUtil::setMatrixElement(step, i, scales[i], i);
    TovMathUtil::multiplyMatrix(m, step, turn);
    // Written after the product, so the translation is neither scaled nor turned and can be
    // compared directly with what decomposeMatrix returns.
    for (int32_t i = 0; i < 3; ++i)
        TovMathUtil::setMatrixElement(m, 3, translation[i], i);
}

} // namespace

TEST_F(TovMathUtilRandom, DefaultsAndPlaySeedGiveTheKnownSequences)
{
    // Both sequences are pinned as exact numbers, so any change to the generator or its seeds
    // shows up here. Seeding a second time has to return to the first value.
    TovMathUtil::randomState = TovMathUtil::RandomState();
    EXPECT_EQ(TovMathUtil::randU32(), 3701687786u);

    TovMathUtil::seedPlayRandom();
    const uint32_t expected[] = {0xA099FC50u, 0xB34C00CEu, 0x7379A6BBu, 0x2170924Au};
    for (uint32_t value : expected)
        EXPECT_EQ(TovMathUtil::randU32(), value);
    TovMathUtil::seedPlayRandom();
    EXPECT_EQ(TovMathUtil::randU32(), expected[0]);
}

TEST_F(TovMathUtilRandom, SignedValuesAndAnglesStayInRange)
{
    // With x = 0 and w = v (v below 2^19), the next word is v itself.
    TovMathUtil::randomState = {0, 1, 2, 0};
    // The low 12 bits are spread over -1 to 1, so 0 gives the lower end and 0xFFF (4095 *
    // 0.0004884005 - 1) the upper one.
    EXPECT_EQ(TovMathUtil::randSigned(), -1.0f);
    TovMathUtil::randomState = {0, 1, 2, 0xFFF};
    EXPECT_FLOAT_EQ(TovMathUtil::randSigned(), 1.0f);

    TovMathUtil::seedPlayRandom();
    // ASSERT ends the test at the first value out of range instead of reporting thousands of them.
    for (int32_t i = 0; i < 10000; ++i) {
        const float v = TovMathUtil::randSigned();
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
    }

    TovMathUtil::seedPlayRandom();
    uint32_t last = 0;
    // Finds the eighth word after seeding. randomAngles, started from the same seed, must return
    // the low 12 bits of that word and build its last angle from them.
    for (int32_t i = 0; i < 8; ++i)
        last = TovMathUtil::randU32();
    TovMathUtil::seedPlayRandom();
    float angles[8];
    EXPECT_EQ(TovMathUtil::randomAngles(angles), last & 0xFFFu);
    for (float a : angles) {
        EXPECT_GE(a, -kPi);
        // The scale factor is rounded, so the top value may land a hair above pi.
        EXPECT_LE(a, kPi * 1.0000001f);
    }
    EXPECT_FLOAT_EQ(angles[7], ((last & 0xFFFu) * 0.0004884005f - 1.0f) * kPi);
}

TEST(TovMathUtil, EaseCountDownAndWrapAngle)
{
    struct EaseCase {
        int32_t type;
        float t;
        float expected;
    };
    // Type 4 ends at 0.998173, so a finished ease is not always exactly 1. Type 7 is a step that
    // switches at 0.5. Types 0 and 9 return t itself, while 1 and 2 match its square and square
    // root at the sampled points.
    const EaseCase eases[] = {
        {3, 0.0f, 0.0f}, {3, 1.0f, 1.0f},  {3, 0.5f, 0.5f}, {4, 1.0f, 0.998173f}, {7, 0.5f, 1.0f},
        {7, 0.49f, 0.0f}, {9, 0.3f, 0.3f}, {0, 0.3f, 0.3f}, {1, 0.5f, 0.25f},     {2, 0.25f, 0.5f},
        {5, 0.7f, 0.0f},  {6, 0.2f, 1.0f},
    };
    for (const EaseCase& c : eases)
        EXPECT_NEAR(TovMathUtil::ease(c.type, c.t), c.expected, 1e-5f) << c.type << " " << c.t;

    struct CountCase {
        int16_t before;
        int16_t after;
        bool zero;
    };
    // The counter moves one step towards zero from either side, and the result tells whether it is
    // zero afterwards. A counter already at zero stays there and keeps answering true.
    const CountCase counts[] = {{1, 0, true}, {-2, -1, false}, {0, 0, true}, {5, 4, false}, {-1, 0, true}};
    for (const CountCase& c : counts) {
        int16_t counter = c.before;
        EXPECT_EQ(TovMathUtil::countDown(counter), c.zero) << c.before;
        EXPECT_EQ(counter, c.after) << c.before;
    }

    const float inf = std::numeric_limits<float>::infinity();
    struct WrapCase {
        float angle;
        float expected;
    };
    // The range includes -pi but not pi, so pi itself wraps to -pi. 7 loses one full turn: 7 -
    // 6.2831853 = 0.7168147.
    const WrapCase wraps[] = {
        {7.0f, 0.7168147f}, {-0.5f, -0.5f}, {3.1415927f, -3.1415927f}, {-7.0f, -0.7168147f}, {0.0f, 0.0f},
    };
    for (const WrapCase& c : wraps)
        EXPECT_NEAR(TovMathUtil::wrapAngle(c.angle), c.expected, 1e-5f) << c.angle;
    EXPECT_EQ(TovMathUtil::wrapAngle(inf), inf);
    EXPECT_EQ(TovMathUtil::wrapAngle(-inf), -inf);
    // NaN never equals itself, so it needs isnan rather than a comparison.
    EXPECT_TRUE(std::isnan(TovMathUtil::wrapAngle(std::nanf(""))));
    // Too large for a step of 2 pi to change it: still ends, in range.
    const float huge = TovMathUtil::wrapAngle(1e30f);
    EXPECT_GE(huge, -kPi);
    EXPECT_LT(huge, kPi);

    // The second component is dropped to 0, not kept or made positive.
    EXPECT_EQ(TovMathUtil::absX({-2.5f, 7.0f}), (std::array<float, 2>{2.5f, 0.0f}));
}

TEST(TovMathUtil, MultiplyMayWriteOverEitherInput)
{
    float a[16];
    float b[16];
    float expected[16];
    // The values make a * b differ from b * a, so swapped factors are noticed: the first element
    // is 1*8 + 2*6 + 3*4 + 4*2 = 40, against 193 the other way round. All sums are exact in float,
    // which allows EXPECT_EQ.
    for (int32_t i = 0; i < 16; ++i) {
        a[i] = static_cast<float>(i + 1);
        b[i] = static_cast<float>(16 - i) * 0.5f;
    }
    for (int32_t i = 0; i < 4; ++i) {
        for (int32_t j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int32_t k = 0; k < 4; ++k)
                sum += a[i * 4 + k] * b[k * 4 + j];
            expected[i * 4 + j] = sum;
        }
    }
    float outA[16];
    float outB[16];
    std::copy(a, a + 16, outA);
    std::copy(b, b + 16, outB);
    // The first call overwrites its left input and the second its right one. An implementation
    // that wrote results while still reading its inputs would spoil later elements.
    TovMathUtil::multiplyMatrix(outA, outA, b);
    TovMathUtil::multiplyMatrix(outB, a, outB);
    for (int32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(outA[i], expected[i]) << i;
        EXPECT_EQ(outB[i], expected[i]) << i;
    }

    float turn[16];
    TovMathUtil::rotationY(turn, 0.5f);
    EXPECT_FLOAT_EQ(turn[0], RMathUtil::cos(0.5f));
    EXPECT_FLOAT_EQ(turn[2], -RMathUtil::sin(0.5f));
    EXPECT_FLOAT_EQ(turn[8], RMathUtil::sin(0.5f));
    EXPECT_EQ(turn[5], 1.0f);
    EXPECT_EQ(turn[15], 1.0f);
}

TEST(TovMathUtil, DecomposeGivesBackWhatBuiltTheMatrix)
{
    float identity[16];
    TovMathUtil::setIdentity(identity);
    float angles[3];
    float scales[3];
    float translation[3];
    TovMathUtil::decomposeMatrix(angles, scales, translation, identity);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(angles[i], 0.0f);
        EXPECT_EQ(scales[i], 1.0f);
        EXPECT_EQ(translation[i], 0.0f);
    }

    struct Case {
        float angles[3];
        float scales[3];
        float translation[3];
    };
    // Scales are positive, and the x angle stays within a quarter turn. At exactly a quarter turn,
    // y and z would turn about the same axis and could not be told apart.
    const Case cases[] = {
        {{0.3f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}},
        {{0.0f, 0.7f, 0.0f}, {2.0f, 1.0f, 1.0f}, {1.0f, -2.0f, 3.0f}},
        {{0.0f, 0.0f, -1.2f}, {1.0f, 0.5f, 3.0f}, {0.0f, 0.0f, 10.0f}},
        {{2.5f, -1.1f, 0.4f}, {0.8f, 1.5f, 2.0f}, {-4.0f, 0.25f, 7.5f}},
        {{-3.0f, 1.3f, 2.9f}, {1.0f, 1.0f, 0.1f}, {100.0f, 50.0f, -20.0f}},
    };
    for (const Case& c : cases) {
        float m[16];
        compose(m, c.angles, c.scales, c.translation);
        TovMathUtil::decomposeMatrix(angles, scales, translation, m);
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(scales[i], c.scales[i], 1e-5f);
            EXPECT_NEAR(translation[i], c.translation[i], 1e-5f);
        }
        float rebuilt[16];
        // Different angle triples can describe the same rotation, so the angles are checked
        // through the matrix they rebuild and not against the case.
        compose(rebuilt, angles, scales, translation);
        for (int32_t i = 0; i < 16; ++i)
            EXPECT_NEAR(rebuilt[i], m[i], 1e-5f) << i;
    }

    float m[16];
    compose(m, cases[3].angles, cases[3].scales, cases[3].translation);
    // Any of the three outputs may be null, and the others are still filled. Case 3 differs from
    // the last case of the loop in both values checked here, so leftovers from the loop would not
    // pass.
    TovMathUtil::decomposeMatrix(nullptr, nullptr, translation, m);
    EXPECT_EQ(translation[2], 7.5f);
    TovMathUtil::decomposeMatrix(angles, nullptr, nullptr, m);
    TovMathUtil::decomposeMatrix(nullptr, scales, nullptr, m);
    EXPECT_NEAR(scales[1], 1.5f, 1e-5f);
}
