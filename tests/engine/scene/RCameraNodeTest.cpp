/*
 * Checks the camera node's defaults, matrices, target handling and copying, and then how the
 * graphic context uses cameras. Expected matrices are built by hand from the default camera, which
 * stands at (0, 0, 5) and looks at the origin. Many checks turn on cameraState: its low bits carry
 * the projection mode, and bit 0x8000 says the matrices are out of date until a matrix getter
 * recomputes them. The last two tests project points to a 1280 by 720 screen and follow the
 * current camera as screens begin.
 */
#include "engine/scene/RCameraNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/RGraphicContext.h"

#include "tests/engine/scene/SceneTestUtil.h"

using scenetest::expectMatrixNear;
using scenetest::expectVectorNear;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Values are stored in the order given, which the callers below write row by row. There is no
// bound check, so a list may hold at most 16 values.
RMatrix44 matrix44(std::initializer_list<float> values)
{
    RMatrix44 m;
    int i = 0;
    for (const float v : values)
        m.m[i++] = v;
    return m;
}

TEST(RCameraNode, Defaults)
{
    const rs_ptr<RCameraNode> camera(new RCameraNode);
    EXPECT_EQ(camera->getNodeKind(), RNodeKind::kCamera);
    EXPECT_TRUE(camera->flags & RNode::kFlagKindSpecific);
    // A new camera starts out of date with mode 0; passing 3 to the constructor gives 0x8003, the
    // same bit with the mode beside it.
    EXPECT_EQ(camera->cameraState, 0x8000);
    expectVectorNear(camera->getWorldPosition(), {0, 0, 5});
    EXPECT_EQ(camera->getTargetPoint(), RVector3(0, 0, 0));
    EXPECT_EQ(camera->getUpVector(), RVector3(0, 1, 0));
    EXPECT_FLOAT_EQ(camera->fieldOfView, kPi / 6);
    EXPECT_FLOAT_EQ(camera->aspect, 4.0f / 3.0f);
    EXPECT_EQ(camera->nearDistance, 1.0f);
    EXPECT_EQ(camera->farDistance, 1000.0f);
    EXPECT_EQ(camera->viewportWidth, 320);
    EXPECT_EQ(camera->viewportHeight, 240);
    EXPECT_EQ(RCameraNode(3).cameraState, 0x8003);
}

TEST(RCameraNode, ProjectionModes)
{
    // The field of view is 30 degrees, so the half angle is kPi / 12 and f is about 3.732. Five
    // units away the half height h is about 1.34 and the half width w about 1.79.
    const float f = 1.0f / std::tan(kPi / 12);
    const float h = std::tan(kPi / 12) * 5;  // at the target, 5 away
    const float w = h * 4 / 3;
    // With near 1 and far 1000 the depth row sends z = -1 to (1001 - 2000) / 999 = -1 with w = 1,
    // and z = -1000 to 1000 with w = 1000, so depth runs from -1 to 1 after the divide.
    const RMatrix44 perspective =
        matrix44({f * 0.75f, 0, 0, 0, 0, f, 0, 0, 0, 0, -1001.0f / 999, -2000.0f / 999, 0, 0, -1, 0});
    const RMatrix44 atTarget = matrix44({1 / w, 0, 0, 0, 0, 1 / h, 0, 0, 0, 0, -1.0f / 999, -1.0f / 999, 0, 0, 0, 1});
    const RMatrix44 viewport =
        matrix44({1.0f / 160, 0, 0, 0, 0, 1.0f / 120, 0, 0, 0, 0, -1.0f / 999, -1.0f / 999, 0, 0, 0, 1});
    // Modes 0 and 2 share the perspective matrix. Mode 1 is sized to what the field of view covers
    // at the target's distance, mode 3 to half the 320 by 240 viewport.
    const RMatrix44* expected[] = {&perspective, &atTarget, &perspective, &viewport};
    for (int mode = 0; mode < 4; ++mode) {
        const rs_ptr<RCameraNode> camera(new RCameraNode(mode));
        SCOPED_TRACE(mode);
        expectMatrixNear(camera->getProjectionMatrix(), *expected[mode]);
        // From (0, 0, 5) towards the origin: a plain shift.
        expectMatrixNear(camera->getViewMatrix(), RMatrix34{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -5}});
        RMatrix44 product;
        // The view is applied first, so it stands on the right of the product.
        product.multiply34(*expected[mode], RMatrix34{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -5}});
        expectMatrixNear(camera->getViewProjectionMatrix(), product);
        expectMatrixNear(camera->getActiveViewProjectionMatrix(), product);
        // The getters above have brought the matrices up to date, which clears the bit.
        EXPECT_EQ(camera->cameraState & 0x8000, 0);
    }
    // Modes above 3 keep whatever projection was there.
    const rs_ptr<RCameraNode> other(new RCameraNode(5));
    expectMatrixNear(other->getProjectionMatrix(), RMatrix44{});
}

TEST(RCameraNode, ZoomTwoHalvesTheField)
{
    const rs_ptr<RCameraNode> zoomed(new RCameraNode);
    // The two fields are written directly, so the inverse has to be set by hand to agree with the
    // zoom.
    zoomed->zoom = 2;
    zoomed->invZoom = 0.5f;
    const rs_ptr<RCameraNode> narrow(new RCameraNode);
    narrow->fieldOfView = kPi / 12;
    expectMatrixNear(zoomed->getProjectionMatrix(), narrow->getProjectionMatrix());
    float w = 0, h = 0;
    zoomed->getViewSizeAt(10, w, h);
    // Zoom divides the angle and not its tangent: 30 degrees becomes 15, the half angle is kPi /
    // 24, and the full height at distance 10 is about 2.63.
    EXPECT_NEAR(h, 2 * std::tan(kPi / 24) * 10, 1e-5f);
    EXPECT_NEAR(w, h * 4 / 3, 1e-5f);
}

TEST(RCameraNode, TargetNodeBlocksTheTargetPointWhileItLives)
{
    const rs_ptr<RCameraNode> camera(new RCameraNode);
    rs_ptr<RNode> target(new RNode);
    target->setPositionXYZ(1, 2, 3);
    camera->setTargetNode(target);
    EXPECT_EQ(camera->getTargetPoint(), RVector3(1, 2, 3));
    // Ignored, because a living target node decides the target point.
    camera->setTargetPosition(7, 7, 7);
    EXPECT_EQ(camera->getTargetPoint(), RVector3(1, 2, 3));

    target->setPositionXYZ(4, 5, 6);
    // Brings the matrices up to date first, so the 0x8000 seen below can be credited to
    // updateTargetFromNode().
    camera->getViewMatrix();
    camera->updateTargetFromNode();
    EXPECT_EQ(camera->getTargetPoint(), RVector3(4, 5, 6));
    EXPECT_TRUE(camera->cameraState & 0x8000);

    // This drops the last reference to the node. The camera does not keep it alive, and once it is
    // gone setTargetPosition() takes effect again.
    target = nullptr;
    camera->setTargetPosition(7, 7, 7);
    EXPECT_EQ(camera->getTargetPoint(), RVector3(7, 7, 7));
}

TEST(RCameraNode, MatricesRecomputeOnlyOnChange)
{
    const rs_ptr<RNode> parent(new RNode);
    const rs_ptr<RCameraNode> camera(new RCameraNode);
    parent->addChild(camera.get());
    camera->getViewMatrix();
    // Both setters are given the values already in place, so neither may mark the matrices out of
    // date.
    camera->setRoll(0);
    camera->setTargetPosition(0, 0, 0);
    EXPECT_EQ(camera->cameraState & 0x8000, 0);

    // Nothing is called on the camera here; getViewMatrix() has to notice the parent's move by
    // itself. The eye is then at (1, 0, 5), which maps to x = 0 in view space, and the target lies
    // in front of it at negative z.
    parent->setPositionXYZ(1, 0, 0);
    // The target point stays in world space while the eye moves.
    const RMatrix34& view = camera->getViewMatrix();
    EXPECT_NEAR(view.transformPoint({1, 0, 5}).x, 0.0f, 1e-5f);
    EXPECT_NEAR(view.transformPoint({0, 0, 0}).y, 0.0f, 1e-5f);
    EXPECT_LT(view.transformPoint({0, 0, 0}).z, 0.0f);

    camera->setRoll(kPi / 2);
    EXPECT_TRUE(camera->cameraState & 0x8000);
    expectVectorNear(camera->getUpVector(), {1, 0, 0});
}

TEST(RCameraNode, CopyClampsAndKeepsAFiniteAspect)
{
    // The fields are filled with values outside their ranges, and the clone is expected to bring
    // them back: 5.0 radians becomes kPi, and zoom 0 becomes 0.0001 with inverse 10000. State
    // 0x8001 is mode 1 with the matrices marked out of date.
    RCameraNode source(1);
    source.viewportWidth = 0;
    source.viewportHeight = 240;
    source.aspect = 2.0f;
    source.invAspect = 0.5f;
    source.fieldOfView = 5.0f;
    source.zoom = 0.0f;
    source.setTargetPosition(1, 1, 1);
    source.setPositionXYZ(3, 3, 3);
    const rs_ptr<RNode> copy = source.clone();
    ASSERT_EQ(copy->getNodeKind(), RNodeKind::kCamera);
    auto* camera = static_cast<RCameraNode*>(copy.get());
    EXPECT_EQ(camera->aspect, 2.0f) << "one zero dimension leaves the aspect";
    EXPECT_EQ(camera->invAspect, 0.5f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, kPi);
    EXPECT_FLOAT_EQ(camera->zoom, 0.0001f);
    EXPECT_FLOAT_EQ(camera->invZoom, 10000.0f);
    EXPECT_EQ(camera->cameraState, 0x8001);
    EXPECT_EQ(camera->getTargetPoint(), RVector3(1, 1, 1));
    EXPECT_EQ(camera->position, RVector3(3, 3, 3));

    // With both dimensions non-zero the copy derives its aspect from them, 640 / 480 = 4 / 3, and
    // the source's 2.0 is dropped.
    source.viewportWidth = 640;
    source.viewportHeight = 480;
    const rs_ptr<RNode> second = source.clone();
    EXPECT_FLOAT_EQ(static_cast<RCameraNode*>(second.get())->aspect, 4.0f / 3.0f);
}

}

namespace {

TEST(RGraphicContextCamera, ProjectToScreen)
{
    // A point that cannot be projected, or a null camera, yields (0, 0, -1). For the origin clip z
    // is (5005 - 2000) / 999, about 3.008, and one unit up lands at y = 360 - 360 * 3.732 / 5,
    // about 91.3.
    RGraphicContext context;
    context.initScreens(std::vector<RAppRect>{{0, 0, 1280, 720}});
    const rs_ptr<RCameraNode> camera(new RCameraNode);
    // In the camera plane clip w is exactly 0.
    EXPECT_EQ(context.projectToScreen(camera, {1, 0, 5}), RVector3(0, 0, -1));
    EXPECT_EQ(context.projectToScreen(nullptr, {0, 0, 0}), RVector3(0, 0, -1));
    // The target sits at the screen's centre; up on the screen is y down.
    const RVector3 centre = context.projectToScreen(camera, {0, 0, 0});
    EXPECT_NEAR(centre.x, 640.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 360.0f, 1e-3f);
    // Clip z, not divided by w: the depth row applied to the view-space point.
    EXPECT_NEAR(centre.z, -1001.0f / 999 * -5 - 2000.0f / 999, 1e-4f);
    const RVector3 above = context.projectToScreen(camera, {0, 1, 0});
    EXPECT_LT(above.y, 360.0f);
    const float f = 1.0f / std::tan(kPi / 12);
    EXPECT_NEAR(above.y, 360.0f - 360.0f * f / 5, 1e-2f);
}

TEST(RGraphicContextCamera, CurrentAndScreenCameras)
{
    RGraphicContext context;
    context.initScreens(std::vector<RAppRect>{{0, 0, 1280, 720}});
    const rs_ptr<RCameraNode> camera(new RCameraNode);
    EXPECT_FALSE(context.getCurrentCamera());
    context.setCurrentCamera(camera);
    EXPECT_EQ(context.getCurrentCamera(), camera);
    context.beginScreen(3);
    EXPECT_EQ(context.getCurrentCamera(), camera) << "a screen not in use changes nothing";
    // Beginning a screen in use replaces the current camera with that screen's own, and screen 0
    // has none.
    context.beginScreen(0);
    EXPECT_FALSE(context.getCurrentCamera());

    // Slot 2 can be filled although one screen was set up, whereas slot 4 is out of range and the
    // call is ignored. Reading an unset or out-of-range slot gives null.
    context.setScreenCamera(2, camera);
    context.setScreenCamera(4, camera);
    EXPECT_EQ(context.getScreenCamera(2), camera);
    for (const int32_t i : {0, 4, -1})
        EXPECT_FALSE(context.getScreenCamera(i)) << i;
}

}
