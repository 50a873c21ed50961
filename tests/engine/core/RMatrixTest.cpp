/*
 * Checks the 3x4 and 4x4 matrices and the vector types against matrices written out by hand and
 * against identities such as inverse times matrix. The expected values fix the conventions:
 * elements are stored row by row, points are column vectors, the translation sits in elements 3, 7
 * and 11, and the right operand of a product applies first. Random matrices come from generators
 * with fixed seeds. Several tests also use one object as both operand and result, which the matrix
 * code has to allow.
 */
#include "engine/core/RMathUtil.h"
#include "engine/core/RMatrix34.h"
#include "engine/core/RMatrix44.h"
#include "engine/core/RVector4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Written out by hand, so that setRotation is compared with something that does not share its
// code.
RMatrix34 rotationX(float a) {
    const float c = std::cos(a), s = std::sin(a);
    return RMatrix34{{1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0}};
}

// The signs of the sines are mirrored compared with the x rotation: a positive quarter turn takes
// +z to +x.
RMatrix34 rotationY(float a) {
    const float c = std::cos(a), s = std::sin(a);
    return RMatrix34{{c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0}};
}

// With eps 0 this demands equal elements, which the tests of in-place operations rely on.
void expectNear(const RMatrix34& a, const RMatrix34& b, float eps) {
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], eps) << "element " << i;
}

void expectNear(const RMatrix44& a, const RMatrix44& b, float eps) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], eps) << "element " << i;
}

// The order of the calls matters: setTranslation resets the 3x3 part, setRotation overwrites that
// part but keeps the translation, and scale then multiplies into it. Factors from 0.5 to 2 keep
// the matrix well away from singular. The scale draws are function arguments, whose evaluation
// order is unspecified, so one seed may give different matrices with another compiler.
RMatrix34 randomAffine(std::mt19937& rng) {
    std::uniform_real_distribution<float> angle(-kPi, kPi);
    std::uniform_real_distribution<float> scale(0.5f, 2.0f);
    std::uniform_real_distribution<float> offset(-50.0f, 50.0f);
    RMatrix34 m;
    m.setTranslation({offset(rng), offset(rng), offset(rng)});
    m.setRotation({angle(rng), angle(rng), angle(rng)});
    m.scale(scale(rng), scale(rng), scale(rng));
    return m;
}

TEST(RMatrix34, SetRotationIsRyRxRz) {
    const RVector3 angles(0.3f, -1.2f, 0.7f);
    RMatrix34 z;
    z.setRotationZ(angles.z);
    RMatrix34 xz;
    // The product is built from the right: z first, then x, then y, in the order in which the
    // rotations reach a point.
    xz.multiply(rotationX(angles.x), z);
    RMatrix34 expected;
    expected.multiply(rotationY(angles.y), xz);
    RMatrix34 m;
    m.setRotation(angles);
    expectNear(m, expected, 1e-6f);

    // z turns first: +x goes to +y under a quarter turn about z alone.
    RMatrix34 quarter;
    quarter.setRotation({0, 0, kPi / 2});
    const RVector3 p = quarter.transformPoint({1, 0, 0});
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, 1.0f, 1e-6f);
}

TEST(RMatrix34, SetRotationKeepsTheTranslation) {
    RMatrix34 m;
    m.setTranslation({4, 5, 6});
    // Puts a wrong value into the rotation part, to show that setRotation overwrites that part
    // completely while elements 3, 7 and 11 stay.
    m.m[0] = 9.0f;
    m.setRotation({0, 0, 0});
    expectNear(m, RMatrix34{{1, 0, 0, 4, 0, 1, 0, 5, 0, 0, 1, 6}}, 0.0f);
    EXPECT_EQ(m.getTranslation(), RVector3(4, 5, 6));
}

TEST(RMatrix34, EulerAnglesRoundTrip) {
    // The x angles stay within plus or minus pi/2. Beyond that a different triple describes the
    // same rotation, and the angles would not come back as they went in.
    const RVector3 cases[] = {
        {0.3f, -1.2f, 0.7f}, {0, 0, 0}, {-0.5f, 2.5f, -3.0f}, {1.5f, 0.1f, 0.2f}, {-1.5f, -3.1f, 3.1f},
    };
    for (const RVector3& angles : cases) {
        // A uniform scale must not change the angles that are read back.
        for (float s : {1.0f, 2.0f}) {
            RMatrix34 m;
            m.setRotation(angles);
            m.scale(s, s, s);
            const RVector3 back = m.getEulerAngles();
            EXPECT_NEAR(back.x, angles.x, 1e-5f) << angles.x << " scale " << s;
            EXPECT_NEAR(back.y, angles.y, 1e-5f) << angles.y << " scale " << s;
            EXPECT_NEAR(back.z, angles.z, 1e-5f) << angles.z << " scale " << s;
        }
    }
}

TEST(RMatrix34, EulerAnglesAtThePolesRebuildTheSameRotation) {
    // Straight up or down folds y and z together; any split of them must
    // give the same matrix back.
    for (float x : {-kPi / 2, kPi / 2}) {
        RMatrix34 m;
        m.setRotation({x, 0.4f, -0.9f});
        const RVector3 back = m.getEulerAngles();
        // Near a pole the sine hardly changes with the angle: an error of 6e-8 in the sine moves
        // the angle by about 3.5e-4, hence the wide tolerance. y and z are not compared, only the
        // rebuilt matrix.
        EXPECT_NEAR(back.x, x, 1e-3f);
        RMatrix34 rebuilt;
        rebuilt.setRotation(back);
        expectNear(rebuilt, m, 1e-5f);
    }
}

TEST(RMatrix34, InverseTimesMatrixIsTheIdentity) {
    std::mt19937 rng(7);
    for (int i = 0; i < 200; ++i) {
        const RMatrix34 m = randomAffine(rng);
        RMatrix34 inv;
        inv.inverse(m);
        RMatrix34 product;
        product.multiply(inv, m);
        expectNear(product, RMatrix34{}, 1e-5f);

        RMatrix34 self = m;
        // Input and output are the same object here. Elements overwritten too early would make the
        // result differ from the separate inverse.
        self.inverse(self);
        expectNear(self, inv, 0.0f);
    }
}

TEST(RMatrix34, InverseOfASingularMatrixIsZero) {
    RMatrix34 m;
    m.setTranslation({1, 2, 3});
    // Elements 1, 5 and 9 form the second column of the 3x3 part. A zero column makes the
    // determinant zero, and the result must then be zero in all twelve elements, translation
    // included.
    m.m[1] = 0.0f;
    m.m[5] = 0.0f;
    m.m[9] = 0.0f;
    RMatrix34 inv;
    inv.inverse(m);
    for (float v : inv.m)
        EXPECT_EQ(v, 0.0f);
}

TEST(RMatrix34, MultiplyIntoAnOperand) {
    std::mt19937 rng(11);
    const RMatrix34 a = randomAffine(rng);
    const RMatrix34 b = randomAffine(rng);
    RMatrix34 expected;
    expected.multiply(a, b);
    RMatrix34 left = a;
    // The result overwrites the left operand here and the right one below; both must match the
    // product written to a separate matrix exactly.
    left.multiply(left, b);
    RMatrix34 right = b;
    right.multiply(a, right);
    expectNear(left, expected, 0.0f);
    expectNear(right, expected, 0.0f);

    // b applies first.
    const RVector3 p(1, 2, 3);
    const RVector3 viaBoth = expected.transformPoint(p);
    const RVector3 stepwise = a.transformPoint(b.transformPoint(p));
    // Coordinates can pass 200, where neighbouring floats are about 1.5e-5 apart, so the two ways
    // of computing may differ slightly.
    EXPECT_NEAR(viaBoth.x, stepwise.x, 1e-3f);
    EXPECT_NEAR(viaBoth.y, stepwise.y, 1e-3f);
    EXPECT_NEAR(viaBoth.z, stepwise.z, 1e-3f);
}

TEST(RMatrix34, ScalingAndScale) {
    RMatrix34 m;
    m.setScaling(2, 3, 4);
    expectNear(m, RMatrix34{{2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0}}, 0.0f);
    m.setTranslation({1, 1, 1});
    // The diagonal comes out as 2, 3, 4 and not 4, 9, 16, because setTranslation has reset the
    // earlier scaling. scale itself leaves the translation at 1.
    m.scale(2, 3, 4);
    expectNear(m, RMatrix34{{2, 0, 0, 1, 0, 3, 0, 1, 0, 0, 4, 1}}, 0.0f);
}

TEST(RMatrix34, LookAtPutsTheEyeAtTheOriginFacingMinusZ) {
    RMatrix34 view;
    const RVector3 eye(3, 4, 5), target(-1, 2, 0);
    view.setLookAt(eye, target, {0, 1, 0});
    const RVector3 e = view.transformPoint(eye);
    EXPECT_NEAR(e.x, 0.0f, 1e-5f);
    EXPECT_NEAR(e.y, 0.0f, 1e-5f);
    EXPECT_NEAR(e.z, 0.0f, 1e-5f);
    const RVector3 t = view.transformPoint(target);
    // eye - target is (4, 2, 5), so the target must appear sqrt(45), about 6.71, in front of the
    // eye on the negative z axis.
    const float distance = (eye - target).length();
    EXPECT_NEAR(t.x, 0.0f, 1e-5f);
    EXPECT_NEAR(t.y, 0.0f, 1e-5f);
    EXPECT_NEAR(t.z, -distance, 1e-4f);

    // Looking along up leaves the side vector unnormalised (zero) instead of NaN.
    view.setLookAt({0, 5, 0}, {0, 0, 0}, {0, 1, 0});
    for (float v : view.m)
        EXPECT_FALSE(std::isnan(v));
}

TEST(RMatrix44, InverseTimesMatrixIsTheIdentity) {
    std::mt19937 rng(3);
    for (int i = 0; i < 200; ++i) {
        RMatrix44 m;
        m.fromMatrix34(randomAffine(rng));
        RMatrix44 inv;
        ASSERT_TRUE(inv.inverse(m));
        RMatrix44 product;
        product.multiply(inv, m);
        expectNear(product, RMatrix44{}, 1e-5f);
    }
    RMatrix44 projection;
    // A projection has the last row 0, 0, -1, 0, so it tests the general inverse, which the
    // widened affine matrices above do not. The product is also taken in the other order.
    projection.setPerspective(1.0f, 1.5f, 0.5f, 200.0f);
    RMatrix44 inv;
    ASSERT_TRUE(inv.inverse(projection));
    RMatrix44 product;
    product.multiply(projection, inv);
    expectNear(product, RMatrix44{}, 1e-5f);
}

TEST(RMatrix44, InverseOfASingularMatrixFails) {
    RMatrix44 m;
    // Clears the whole second column, including the element in the last row. Unlike the 3x4
    // inverse, this one reports the singular case through its return value.
    m.m[1] = 0.0f;
    m.m[5] = 0.0f;
    m.m[9] = 0.0f;
    m.m[13] = 0.0f;
    RMatrix44 inv;
    EXPECT_FALSE(inv.inverse(m));
}

TEST(RMatrix44, PerspectiveAndOrthographic) {
    RMatrix44 p;
    // A 90 degree angle with aspect 1 makes both scale factors 1. With near 1 and far 100, z = -1
    // gives -1 after the divide by w, and z = -100 gives (10100 - 200) / 99 / 100 = 1.
    p.setPerspective(kPi / 2, 1.0f, 1.0f, 100.0f);
    RMatrix44 expected{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -101.0f / 99.0f, -200.0f / 99.0f, 0, 0, -1, 0}};
    expectNear(p, expected, 1e-6f);

    RMatrix44 o;
    // The expected rows for x and y have no offset: x = 1280 gives 2 and y = 720 gives -2. Depth
    // runs from 0 at z = 1 to 1 at z = -1, unlike the -1 to 1 of the perspective matrix.
    o.setOrthographic(0, 1280, 720, 0, -1, 1);
    RMatrix44 ortho{{2.0f / 1280, 0, 0, 0, 0, -2.0f / 720, 0, 0, 0, 0, -0.5f, 0.5f, 0, 0, 0, 1}};
    expectNear(o, ortho, 1e-7f);
}

TEST(RMatrix44, FromMatrix34TransposeAndMultiply34) {
    std::mt19937 rng(5);
    const RMatrix34 a = randomAffine(rng);
    const RMatrix34 b = randomAffine(rng);
    RMatrix44 wideA;
    wideA.fromMatrix34(a);
    EXPECT_EQ(wideA.m[12], 0.0f);
    EXPECT_EQ(wideA.m[15], 1.0f);

    RMatrix34 ab;
    ab.multiply(a, b);
    RMatrix44 expected;
    expected.fromMatrix34(ab);
    RMatrix44 product;
    // Multiplying by the narrow matrix must equal widening the 3x4 product, so b is treated as if
    // it had the last row 0, 0, 0, 1.
    product.multiply34(wideA, b);
    expectNear(product, expected, 1e-4f);

    RMatrix44 t = wideA;
    t.transpose();
    EXPECT_EQ(t.m[12], a.m[3]);
    EXPECT_EQ(t.m[3], 0.0f);
    t.transpose();
    expectNear(t, wideA, 0.0f);

    RMatrix44 self = wideA;
    // The same object is both operands and the result, the hardest case for an in-place product.
    self.multiply(self, self);
    RMatrix44 squared;
    squared.multiply(wideA, wideA);
    expectNear(self, squared, 0.0f);
}

TEST(RVector, BasicOperations) {
    const RVector3 a(1, 2, 3), b(4, 5, 6);
    EXPECT_EQ(a + b, RVector3(5, 7, 9));
    EXPECT_EQ(b - a, RVector3(3, 3, 3));
    EXPECT_EQ(a.dot(b), 32.0f);
    EXPECT_EQ(RVector3(1, 0, 0).cross({0, 1, 0}), RVector3(0, 0, 1));
    EXPECT_EQ(RVector3(0, 3, 4).length(), 5.0f);
    // A zero vector has no direction; it stays zero instead of turning into NaN through a division
    // by its length.
    EXPECT_EQ(RVector3().normalized(), RVector3());
    RVector4 colour(0.1f, 0.2f, 0.3f, 1.0f);
    colour.set(1, 0, 0, 0.5f);
    EXPECT_EQ(colour, RVector4(1, 0, 0, 0.5f));
}

}
