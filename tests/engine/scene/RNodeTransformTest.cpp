/*
 * Checks how a node turns position, offset, pivot, rotations and scale into its world matrix, and
 * when it does so. Setters mark a node dirty, and getWorldMatrix brings it and its ancestors up to
 * date and clears the mark, so the tests alternate between changing a node and asking for its
 * matrix. Code that writes a field directly after an update has to set the dirty flag itself.
 * Billboards and camera-attached nodes also need a camera, which is passed to updateTransform.
 * Expected matrices are three rows of four, with the translation in the last column.
 */
#include "engine/scene/RCameraNode.h"
#include "engine/scene/RNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "tests/engine/scene/SceneTestUtil.h"

using scenetest::expectMatrixNear;
using scenetest::expectVectorNear;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Both the sine and the cosine of 45 degrees, about 0.7071.
const float kRoot = std::sqrt(0.5f);

// The caller gets its own reference, so the node stays alive whatever happens to the parent's
// child list.
rs_ptr<RNode> makeNode(RNode* parent = nullptr)
{
    rs_ptr<RNode> node(new RNode);
    if (parent)
        parent->addChild(node.get());
    return node;
}

// Column c sits at indices c, 4 + c and 8 + c. Its length is the scale along that axis, whatever
// the rotation.
float columnLength(const RMatrix34& m, int c)
{
    return std::sqrt(m.m[c] * m.m[c] + m.m[4 + c] * m.m[4 + c] + m.m[8 + c] * m.m[8 + c]);
}

TEST(RNodeTransform, TranslationsAddUpThroughTheParent)
{
    const rs_ptr<RNode> parent = makeNode();
    parent->setPositionXYZ(10, 0, 0);
    const rs_ptr<RNode> child = makeNode(parent.get());
    child->setPositionXYZ(1, 2, 3);
    child->offsetPosition = {1, 0, 0};
    // x is 10 from the parent, 1 from the position and 1 from offsetPosition, which makes 12.
    expectMatrixNear(child->getWorldMatrix(), RMatrix34{{1, 0, 0, 12, 0, 1, 0, 2, 0, 0, 1, 3}});
    EXPECT_FALSE(child->flags & RNode::kFlagDirty);
    EXPECT_FALSE(parent->flags & RNode::kFlagDirty);

    // Moving the parent reaches the child through its dirty ancestor.
    parent->setPositionXYZ(0, 5, 0);
    // The child's own flag was cleared above, so isTransformDirty has to look at the ancestors as
    // well. The new position is (0 + 1 + 1, 5 + 2, 3).
    EXPECT_TRUE(child->isTransformDirty());
    expectVectorNear(child->getWorldPosition(), {2, 7, 3});
}

TEST(RNodeTransform, PivotPreRotationAndScale)
{
    // A quarter turn about z around the pivot (1, 0, 0): the origin goes to (1, -1, 0).
    const rs_ptr<RNode> pivoted = makeNode();
    pivoted->pivot = {1, 0, 0};
    // The result is pivot + R * (0 - pivot): (-1, 0, 0) turns into (0, -1, 0), and adding the
    // pivot gives (1, -1, 0).
    pivoted->setRotationXYZ(0, 0, kPi / 2);
    expectMatrixNear(pivoted->getWorldMatrix(), RMatrix34{{0, -1, 0, 1, 1, 0, 0, -1, 0, 0, 1, 0}});

    // rotation first, then preRotation: Rz(90) * Rx(90).
    const rs_ptr<RNode> twice = makeNode();
    twice->setRotationXYZ(kPi / 2, 0, 0);
    twice->preRotation = {0, 0, kPi / 2};
    // The x axis is left alone by the turn about x and then goes to y, so the first column is (0,
    // 1, 0). The opposite order would send it to z.
    expectMatrixNear(twice->getWorldMatrix(), RMatrix34{{0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0}});

    // Scale acts on the columns, inside the rotation.
    const rs_ptr<RNode> scaled = makeNode();
    scaled->setPositionXYZ(1, 2, 3);
    scaled->setRotationXYZ(0, 0, kPi / 2);
    scaled->setScale({2, 3, 4});
    // Columns have the lengths 2, 3 and 4, while the position stays (1, 2, 3) unscaled.
    expectMatrixNear(scaled->getWorldMatrix(), RMatrix34{{0, -3, 0, 1, 2, 0, 0, 2, 0, 0, 4, 3}});
}

// The local rotation is kept between updates; every later turn, through the
// setters or the fields, and a signed zero, still give a fresh node's matrix
// bit for bit.
TEST(RNodeTransform, KeptRotationFollowsEveryTurn)
{
    const rs_ptr<RNode> kept = makeNode();
    const auto turn = [&](const RVector3& rotation, const RVector3& preRotation) {
        kept->rotation = rotation;
        kept->preRotation = preRotation;
        // Writing the fields bypasses the setters, so the update has to be requested by hand.
        kept->flags |= RNode::kFlagDirty;
        const rs_ptr<RNode> fresh = makeNode();
        fresh->rotation = rotation;
        fresh->preRotation = preRotation;
        const RMatrix34 expected = fresh->getWorldMatrix();
        const RMatrix34 actual = kept->getWorldMatrix();
        // Compares bytes, because a float comparison would take 0 and -0 for the same value.
        EXPECT_EQ(std::memcmp(expected.m, actual.m, sizeof expected.m), 0)
            << rotation.x << " " << rotation.y << " " << rotation.z << " / " << preRotation.z;
    };
    // The calls change one vector at a time: first both start out, then preRotation alone,
    // rotation alone, and preRotation back to zero. A kept rotation that watched only one of the
    // two vectors would go stale here.
    turn({0.1f, 0.2f, 0.3f}, {});
    turn({0.1f, 0.2f, 0.3f}, {0, 0, 0.5f});
    turn({0.1f, 0.2f, 0.4f}, {0, 0, 0.5f});
    turn({0.1f, 0.2f, 0.4f}, {});
    turn({0, 0, 1.0f}, {});
    turn({0, 0, -0.0f}, {0, 0, 1.0f});
    // Differs from the turn before only in the sign of zero. The two values compare equal with ==,
    // so a check for change made that way would keep the old rotation.
    turn({0, 0, 0.0f}, {0, 0, 1.0f});
    turn({0, 0, 0.0f}, {});
    kept->setRotationXYZ(0.7f, 0, 0);
    const rs_ptr<RNode> fresh = makeNode();
    fresh->setRotationXYZ(0.7f, 0, 0);
    expectMatrixNear(kept->getWorldMatrix(), fresh->getWorldMatrix());
}

// The parent scales by 4 and the child by 2. The columns are 8 long when the scales multiply and 2
// long when the child carries the flag.
TEST(RNodeTransform, ScaleNotInheritedWithFlag8)
{
    for (const bool noInherit : {false, true}) {
        const rs_ptr<RNode> parent = makeNode();
        parent->setUniformScale(4);
        const rs_ptr<RNode> child = makeNode(parent.get());
        child->setUniformScale(2);
        if (noInherit)
            child->flags |= RNode::kFlagNoScaleInherit;
        const RMatrix34& m = child->getWorldMatrix();
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(columnLength(m, c), noInherit ? 2.0f : 8.0f, 1e-5f) << noInherit;
    }
}

// Setting a value equal to the current one must not cause an update. Position, rotation and scale
// are each repeated on a clean node, then a change in z alone marks it dirty.
TEST(RNodeTransform, UnchangedSetterLeavesTheNodeClean)
{
    const rs_ptr<RNode> node = makeNode();
    node->setPositionXYZ(1, 2, 3);
    node->setRotationXYZ(0.5f, 0, 0);
    node->setUniformScale(2);
    node->getWorldMatrix();
    ASSERT_FALSE(node->flags & RNode::kFlagDirty);
    node->setPosition({1, 2, 3});
    node->setRotation({0.5f, 0, 0});
    node->setScale({2, 2, 2});
    EXPECT_FALSE(node->flags & RNode::kFlagDirty);
    node->setPositionXYZ(1, 2, 4);
    EXPECT_TRUE(node->flags & RNode::kFlagDirty);
}

TEST(RNodeTransform, BillboardTurnsAboutTheChosenAxesOnly)
{
    // Camera orientations: from +x (a quarter turn about y), from above at
    // 45 degrees (a turn about x), rolled a quarter turn (about z).
    struct Case {
        const char* name;
        RVector3 eye;
        float roll;
        uint32_t axis;
        RMatrix34 facing;
    };
    // In the first two rows the third column of the facing matrix points from the node at the
    // origin to the camera: (1, 0, 0) for the eye on +x, and (0, 0.7071, 0.7071) for the eye at
    // (0, 5, 5).
    const Case cases[] = {
        {"y", {5, 0, 0}, 0, RNode::kFlagBillboardY, RMatrix34{{0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0}}},
        {"x", {0, 5, 5}, 0, RNode::kFlagBillboardX,
         RMatrix34{{1, 0, 0, 0, 0, kRoot, kRoot, 0, 0, -kRoot, kRoot, 0}}},
        {"z", {0, 0, 5}, kPi / 2, RNode::kFlagBillboardZ, RMatrix34{{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0}}},
    };
    const RMatrix34 identity;
    for (const Case& c : cases) {
        const rs_ptr<RCameraNode> camera(new RCameraNode);
        camera->setPosition(c.eye);
        camera->setRoll(c.roll);
        for (const uint32_t axis : {RNode::kFlagBillboardX, RNode::kFlagBillboardY, RNode::kFlagBillboardZ}) {
            const rs_ptr<RNode> node = makeNode();
            node->flags |= axis;
            node->updateTransform(true, camera.get());
            SCOPED_TRACE(testing::Message() << "camera " << c.name << ", flag " << std::hex << axis);
            // Of the nine pairs of camera and flag, three turn the node. In the others the
            // camera's turn is about an axis the flag does not allow, and the matrix stays the
            // identity.
            expectMatrixNear(node->worldMatrix, axis == c.axis ? c.facing : identity);
        }
    }
    // Without a camera a billboard is a plain node.
    const rs_ptr<RNode> node = makeNode();
    node->flags |= RNode::kFlagBillboard;
    node->setRotationXYZ(0, 0.5f, 0);
    node->updateTransform(true, nullptr);
    // For a turn about y, the third entry of the first row is the sine of the angle, so the node's
    // own rotation is in use.
    EXPECT_NEAR(node->worldMatrix.m[2], std::sin(0.5f), 1e-6f);
}

TEST(RNodeTransform, CameraAttachedNodeSitsAtTheNearPlane)
{
    const rs_ptr<RCameraNode> camera(new RCameraNode);
    camera->setPositionXYZ(0, 0, 10);
    camera->nearDistance = 2;
    const rs_ptr<RNode> node = makeNode();
    node->flags |= RNode::kFlagCameraAttached;
    node->setScale({1, 0.5f, 3});
    node->updateTransform(true, camera.get());
    // Height of the view at the near plane: twice the distance 2 times the tangent of half the 30
    // degree opening, about 1.072. The width follows from the 4:3 aspect, about 1.429. The node's
    // own scale multiplies both, and z is 10 - 2 = 8.
    const float h = 2.0f * std::tan(kPi / 12.0f) * 2.0f;
    const float w = h * 4.0f / 3.0f;
    expectMatrixNear(node->worldMatrix, RMatrix34{{w, 0, 0, 0, 0, 0.5f * h, 0, 0, 0, 0, 3, 8}});
    // Only the matrix follows the camera.
    EXPECT_TRUE(node->flags & RNode::kFlagDirty);
}

TEST(RNodeTransform, BoundsFollowTheWorldPosition)
{
    const rs_ptr<RNode> node = makeNode();
    node->setPositionXYZ(1, 2, 3);
    node->getWorldMatrix();
    EXPECT_EQ(node->boundsMin.x, 1e37f) << "no bounds unless asked for";
    // The flag is set before the move, because the move is what makes the next getWorldMatrix do
    // an update and fill the bounds. They reach half a unit to each side of the world position.
    node->flags |= RNode::kFlagPickable;
    node->setPositionXYZ(2, 2, 3);
    node->getWorldMatrix();
    expectVectorNear(node->boundsMin, {1.5f, 1.5f, 2.5f});
    expectVectorNear(node->boundsMax, {2.5f, 2.5f, 3.5f});

    float t = -1.0f;
    EXPECT_TRUE(node->rayHit(t, {0, 2, 3}, {4, 2, 3}));
    // The hit is a fraction of the segment: the box begins at x = 1.5 and the segment is 4 long,
    // so 1.5 / 4 = 0.375. A segment ending at x = 1 stops short of it.
    EXPECT_NEAR(t, 0.375f, 1e-6f);
    EXPECT_FALSE(node->rayHit(t, {0, 2, 3}, {1, 2, 3})) << "the box lies beyond the segment's end";
    node->flags &= ~RNode::kFlagPickable;
    EXPECT_FALSE(node->rayHit(t, {0, 2, 3}, {4, 2, 3}));
}

}
