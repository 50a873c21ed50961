/*
 * Turns a node's world position, a target point and the lens values into view and projection
 * matrices. Setters and transform updates only set kStateDirty; the matrix getters call
 * refreshWhenDirty, which rebuilds everything through updateMatrices if needed. A target node is
 * held weakly, and its position is copied into the target point by setTargetNode and
 * updateTargetFromNode, so the camera keeps its last target when that node dies.
 */
#include "engine/scene/RCameraNode.h"

#include <algorithm>
#include <numbers>

#include "engine/core/RMathUtil.h"

constinit RObjectPool RCameraNode::s_pool;

namespace {

constexpr float kMinFieldOfView = 0.0001f;
constexpr float kPi = std::numbers::pi_v<float>;

}

// Only the low four bits of the mode are kept, and the camera starts dirty so that the first
// getter builds the matrices.
RCameraNode::RCameraNode(int32_t projectionMode)
    : cameraState(uint16_t((uint32_t(projectionMode) & kStateModeMask) | kStateDirty))
{
    nodeKind = RNodeKind::kCamera;
    flags |= kFlagKindSpecific;
    setPositionXYZ(0.0f, 0.0f, 5.0f);
}

// The matrices are not copied; the dirty bit makes the copy build its own. Field of view and zoom
// are brought into range on the way.
RCameraNode::RCameraNode(const RCameraNode& other)
    : RNode(other),
      cameraState(uint16_t(other.cameraState | kStateDirty)),
      viewportWidth(other.viewportWidth),
      viewportHeight(other.viewportHeight),
      nearDistance(other.nearDistance),
      farDistance(other.farDistance),
      fieldOfView(std::clamp(other.fieldOfView, kMinFieldOfView, kPi)),
      aspect(other.aspect),
      invAspect(other.invAspect),
      m_targetPoint(other.m_targetPoint),
      m_upVector(other.m_upVector)
{
    // One zero dimension would make the aspect infinite or zero.
    if (viewportWidth != 0 && viewportHeight != 0) {
        aspect = float(viewportWidth) / float(viewportHeight);
        invAspect = 1.0f / aspect;
    }
    // With a live target node this replaces the copied target point by the node's present
    // position; without one the copied point stays.
    setTargetNode(other.m_targetNode.lock());
    // The lower limit keeps invZoom finite: a zoom of 0 becomes 0.0001 and its inverse 10000.
    zoom = std::clamp(other.zoom, 0.0001f, 1000.0f);
    invZoom = 1.0f / zoom;
}

rs_ptr<RNode> RCameraNode::clone() const
{
    return rs_ptr<RNode>(new RCameraNode(*this));
}

void RCameraNode::updateTransform(bool withBounds, RCameraNode* camera)
{
    RNode::updateTransform(withBounds, camera);
    cameraState |= kStateDirty;
}

void RCameraNode::updateTargetFromNode()
{
    if (const rs_ptr<RNode> target = m_targetNode.lock()) {
        m_targetPoint = target->getWorldPosition();
        cameraState |= kStateDirty;
    }
}

void RCameraNode::markMatricesDirty(float) {}

// Setting the same node again changes nothing, not even the target point. Passing null ends the
// following but keeps the last point.
void RCameraNode::setTargetNode(const rs_ptr<RNode>& node)
{
    if (m_targetNode.lock() == node)
        return;
    m_targetNode = node;
    if (node)
        m_targetPoint = node->getWorldPosition();
    cameraState |= kStateDirty;
}

void RCameraNode::setTargetPosition(float x, float y, float z)
{
    if (m_targetNode.lock())
        return;
    const RVector3 point(x, y, z);
    if (point != m_targetPoint) {
        m_targetPoint = point;
        cameraState |= kStateDirty;
    }
}

// An angle of 0 gives the up vector (0, 1, 0), and a quarter turn gives (1, 0, 0).
void RCameraNode::setRoll(float angle)
{
    const RVector3 up(RMathUtil::sin(angle), RMathUtil::cos(angle), 0.0f);
    if (up != m_upVector) {
        m_upVector = up;
        cameraState |= kStateDirty;
    }
}

void RCameraNode::refreshWhenDirty()
{
    if ((cameraState & kStateDirty) || isTransformDirty())
        updateMatrices();
}

const RMatrix44& RCameraNode::getProjectionMatrix()
{
    refreshWhenDirty();
    return m_projectionMatrix;
}

const RMatrix34& RCameraNode::getViewMatrix()
{
    refreshWhenDirty();
    return m_viewMatrix;
}

const RMatrix44& RCameraNode::getViewProjectionMatrix()
{
    refreshWhenDirty();
    return m_viewProjectionMatrix;
}

const RMatrix44& RCameraNode::getActiveViewProjectionMatrix()
{
    return getViewProjectionMatrix();
}

// Zooming in narrows the angle: 0.5236 at zoom 2 gives 0.2618.
float RCameraNode::effectiveFieldOfView() const
{
    return std::clamp(fieldOfView * invZoom, kMinFieldOfView, kPi);
}

void RCameraNode::updateMatrices()
{
    const RVector3 eye = getWorldMatrix().getTranslation();
    m_viewMatrix.setLookAt(eye, m_targetPoint, m_upVector);
    const float f = effectiveFieldOfView();
    switch (mode()) {
    case 0:
    case 2:
        m_projectionMatrix.setPerspective(f, aspect, nearDistance, farDistance);
        break;
    case 1: {
        // Half the height that a perspective view would show at the target's distance: with a 90
        // degree angle and the target 5 away, h is 5, and an aspect of 4/3 makes w 6.67.
        const float h = RMathUtil::tan(f / 2.0f) * (m_targetPoint - eye).length();
        const float w = h * aspect;
        m_projectionMatrix.setOrthographic(-w, w, -h, h, nearDistance, farDistance);
        break;
    }
    case 3: {
        // One unit is one viewport unit, so 320 by 240 spans -160 to 160 and -120 to 120; zoom and
        // field of view play no part.
        const float w = float(viewportWidth) / 2.0f;
        const float h = float(viewportHeight) / 2.0f;
        m_projectionMatrix.setOrthographic(-w, w, -h, h, nearDistance, farDistance);
        break;
    }
    default:
        // Other modes keep the projection they had, while the view and the product are still
        // renewed.
        break;
    }
    m_viewProjectionMatrix.multiply34(m_projectionMatrix, m_viewMatrix);
    // Cleared last, so that a dirty bit set while the matrices were being built does not cause a
    // second rebuild.
    cameraState &= uint16_t(~kStateDirty);
}

void RCameraNode::getViewSizeAt(float distance, float& width, float& height)
{
    switch (mode()) {
    case 0:
    case 2:
        break;
    case 1:
    case 3:
        distance = (m_targetPoint - getWorldMatrix().getTranslation()).length();
        break;
    default:
        return;
    }
    // At distance 10 with a 90 degree angle the height is 20, and an aspect of 4/3 makes the width
    // 26.67.
    height = 2.0f * RMathUtil::tan(effectiveFieldOfView() / 2.0f) * distance;
    width = height * aspect;
}
