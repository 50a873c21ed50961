/*
 * Checks the light node's state bits, transform and direction, and the shared light environment's
 * defaults and angle conversion. Light nodes are made afresh for each check, but the environment
 * is one instance for the whole process. A test that changes it therefore has to call reset(), or
 * the test of its defaults could fail when run later.
 */
#include "engine/scene/RCameraNode.h"
#include "engine/scene/RLightEnvironment.h"
#include "engine/scene/RLightNode.h"

#include <gtest/gtest.h>

#include <numbers>

#include "tests/engine/scene/SceneTestUtil.h"

using scenetest::expectVectorNear;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

TEST(RLightNode, DefaultsAndChangeBits)
{
    const rs_ptr<RLightNode> light(new RLightNode);
    EXPECT_EQ(light->getNodeKind(), RNodeKind::kLight);
    EXPECT_TRUE(light->flags & RNode::kFlagKindSpecific);
    EXPECT_EQ(light->position, RVector3(0, 0, 5));
    // The top four bits mark pending changes and the light's type sits below them.
    // updateAnimation() clears the marks and keeps the type, so the spot bit alone remains.
    EXPECT_EQ(light->lightState, 0xF000);
    EXPECT_EQ(light->color4, RVector4(0.1f, 0.1f, 0.2f, 1.0f));
    EXPECT_EQ(light->attenuation, RVector3(1, 0, 0));
    EXPECT_EQ(light->spotOuterAngle, kPi);
    light->lightState |= RLightNode::kTypeSpot;
    light->updateAnimation();
    EXPECT_EQ(light->lightState, RLightNode::kTypeSpot);
}

TEST(RLightNode, NeverBillboards)
{
    const rs_ptr<RCameraNode> camera(new RCameraNode);
    camera->setPositionXYZ(5, 0, 0);
    const rs_ptr<RLightNode> light(new RLightNode);
    // With the camera off to the side at x = 5, honouring these flags would turn the light; the
    // expected matrix is unrotated, with just the default shift of 5 in z.
    light->flags |= RNode::kFlagBillboard | RNode::kFlagCameraAttached;
    light->updateTransform(true, camera.get());
    scenetest::expectMatrixNear(light->worldMatrix, RMatrix34{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 5}});
}

TEST(RLightNode, TransformToLocal)
{
    struct Case {
        const char* name;
        RVector3 position;
        float scale;
        RVector3 expected;
    };
    // The direction is divided by the scale, so 2 turns (1, 2, 3) into (0.5, 1, 1.5), and
    // translation has no effect. Scale 0 has no inverse and gives a zero vector.
    const Case cases[] = {
        {"identity", {0, 0, 0}, 1, {1, 2, 3}},
        {"translated", {0, 0, 5}, 1, {1, 2, 3}},
        {"scale 2", {0, 0, 0}, 2, {0.5f, 1, 1.5f}},
        {"singular", {0, 0, 0}, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const rs_ptr<RLightNode> light(new RLightNode);
        light->setPosition(c.position);
        light->setUniformScale(c.scale);
        light->direction = {1, 2, 3};
        SCOPED_TRACE(c.name);
        // No transform update is requested beforehand, so the result has to follow from the
        // setters alone.
        expectVectorNear(light->transformToLocal(), c.expected);
    }
    // A parent's rotation turns the direction with it.
    const rs_ptr<RNode> parent(new RNode);
    parent->setRotationXYZ(0, 0, kPi / 2);
    const rs_ptr<RLightNode> light(new RLightNode);
    parent->addChild(light.get());
    light->direction = {1, 0, 0};
    expectVectorNear(light->transformToLocal(), {0, 1, 0});
}

TEST(RLightEnvironment, DefaultsAndSlots)
{
    RLightEnvironment& env = RLightEnvironment::getInstance();
    EXPECT_EQ(&env, &RLightEnvironment::getInstance());
    // This is 20 degrees above the z axis: sine 0.34202 in y and cosine 0.93969 in z.
    expectVectorNear(env.lightDirection, {0, 0.34202f, 0.93969f});
    expectVectorNear(env.secondDirection, env.lightDirection);
    EXPECT_EQ(env.lightingEnabled, 1u);
    EXPECT_EQ(env.colorB, RVector3(0.95f, 0.5f, 0.25f));
    EXPECT_EQ(env.colorD, RVector3(0.05f, 0.15f, 0.05f));
    EXPECT_EQ(env.lightColor, RVector3(1, 1, 1));
    // An empty slot and an index out of range, negative ones included, both answer null.
    for (const int32_t index : {0, 7, 8, -1, 1000})
        EXPECT_FALSE(env.getLight(index)) << index;
}

TEST(RLightEnvironment, DirectionFromAngles)
{
    struct Case {
        RVector3 angles;
        RVector3 expected;
    };
    // The direction is (sin y * cos x, -sin x, cos y * cos x), and the z angle plays no part, as
    // the 1.2 and 0.7 cases show. For (kPi / 4, kPi, 0) that gives (0, -0.70711, -0.70711).
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}},
        {{0, kPi / 2, 0}, {1, 0, 0}},
        {{0, 0, 1.2f}, {0, 0, 1}},
        {{kPi / 2, 0, 0.7f}, {0, -1, 0}},
        {{-0.3490658f, 0, 0}, {0, 0.34202f, 0.93969f}},
        {{kPi / 4, kPi, 0}, {0, -0.70711f, -0.70711f}},
    };
    RLightEnvironment& env = RLightEnvironment::getInstance();
    for (const Case& c : cases) {
        env.setDirectionFromAngles(c.angles);
        expectVectorNear(env.lightDirection, c.expected);
    }
    // The loop left the direction changed and this changes the colour, so reset() has to restore
    // both.
    env.lightColor = {0.5f, 0.5f, 0.5f};
    env.reset();
    expectVectorNear(env.lightDirection, {0, 0.34202f, 0.93969f});
    EXPECT_EQ(env.lightColor, RVector3(1, 1, 1));
}

}
