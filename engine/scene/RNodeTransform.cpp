/*
 * Keeps world matrices up to date on demand and derives bounds, picking and sort depth from them.
 * The setters only raise the dirty flag; the matrix is made again when someone asks for it or the
 * node is prepared for drawing. updateTransform takes the parent's matrix first, makes its own,
 * clears its flag and marks its direct children, so staleness moves down one level at a time.
 * prepareRender then writes the camera distance into the depth bits of the render key.
 */
#include "engine/scene/RNode.h"

#include <cstring>

#include "engine/core/RMatrix44.h"
#include "engine/render/RAabb.h"
#include "engine/scene/RCameraNode.h"

using namespace RRenderKeyLayout;

namespace {

// m = m * T(t): the translation carried through m's rotation part.
void translateLocal(RMatrix34& m, const RVector3& t)
{
    for (int r = 0; r < 3; ++r)
        m.m[4 * r + 3] += m.m[4 * r] * t.x + m.m[4 * r + 1] * t.y + m.m[4 * r + 2] * t.z;
}

RMatrix34 rotationOf(const RVector3& angles)
{
    RMatrix34 r;
    r.setRotation(angles);
    return r;
}

// The matrix is three rows of four floats, so column c lies at c, 4 + c and 8 + c, and its length
// is the scale along that axis.
float columnLength(const RMatrix34& m, int c)
{
    return RVector3(m.m[c], m.m[4 + c], m.m[8 + c]).length();
}

}

void RNode::setPosition(const RVector3& value)
{
    if (position != value) {
        position = value;
        flags |= kFlagDirty;
    }
}

void RNode::setRotation(const RVector3& value)
{
    if (rotation != value) {
        rotation = value;
        flags |= kFlagDirty;
    }
}

void RNode::setScale(const RVector3& value)
{
    if (scale != value) {
        scale = value;
        flags |= kFlagDirty;
    }
}

void RNode::setPositionXYZ(float x, float y, float z)
{
    setPosition({x, y, z});
}

void RNode::setRotationXYZ(float x, float y, float z)
{
    setRotation({x, y, z});
}

void RNode::setUniformScale(float value)
{
    setScale({value, value, value});
}

// Ancestors count because moving a node does not mark its children; they are marked only when that
// node is refreshed.
bool RNode::isTransformDirty() const
{
    for (const RNode* node = this; node; node = node->m_parent)
        if (node->flags & kFlagDirty)
            return true;
    return false;
}

// One call refreshes the whole stale chain from the top down. With no camera, billboards keep
// their unturned placement.
const RMatrix34& RNode::getWorldMatrix()
{
    if (isTransformDirty())
        updateTransform(true, nullptr);
    return worldMatrix;
}

const RMatrix34& RNode::getWorldMatrixWithoutBounds()
{
    if (isTransformDirty())
        updateTransform(false, nullptr);
    return worldMatrix;
}

RVector3 RNode::getWorldPosition()
{
    return getWorldMatrix().getTranslation();
}

void RNode::updateTransform(bool withBounds, RCameraNode* camera)
{
    if ((flags & kFlagCameraAttached) && camera) {
        // A screen-filling node in front of the camera: only the matrix
        // follows the camera; flags, children and bounds stay.
        const RVector3 eye = camera->position;
        const RVector3 forward = (camera->getTargetPoint() - eye).normalized();
        const float nearDistance = camera->nearDistance;
        float width = 0.0f;
        float height = 0.0f;
        camera->getViewSizeAt(nearDistance, width, height);
        worldMatrix.setScaling(scale.x * width, scale.y * height, scale.z);
        const RVector3 at = eye + forward * nearDistance;
        worldMatrix.m[3] = at.x;
        worldMatrix.m[7] = at.y;
        worldMatrix.m[11] = at.z;
        return;
    }

    // Made in place: a copy into the node at the end would read back
    // lanes just written one by one, which stalls.
    RMatrix34& m = worldMatrix;
    m = m_parent ? m_parent->getWorldMatrix() : RMatrix34();
    RVector3 s = scale;
    if (m_parent) {
        if (flags & kFlagNoScaleInherit) {
            // Under a parent scaled evenly by 2, a scale of 1 becomes 0.5 and comes out as 1 in
            // the world. The position still goes through the parent's scale. An axis of zero
            // length is left alone to avoid a division by zero.
            const float lengths[3] = {columnLength(m, 0), columnLength(m, 1), columnLength(m, 2)};
            if (lengths[0] != 0.0f)
                s.x /= lengths[0];
            if (lengths[1] != 0.0f)
                s.y /= lengths[1];
            if (lengths[2] != 0.0f)
                s.z /= lengths[2];
        }
    }
    // Moving by the pivot here and back after the rotation makes the node turn about the pivot.
    // Without a rotation the two moves cancel, leaving position + offsetPosition.
    translateLocal(m, position + offsetPosition + pivot);
    // Most nodes have no second rotation and many none at all: a zero turn
    // is the identity, so its sines and products are skipped.
    const RVector3 none;
    if (rotation != none || preRotation != none)
        m.multiply(m, localRotation());
    translateLocal(m, -pivot);
    if (s != RVector3(1.0f, 1.0f, 1.0f))
        m.scale(s.x, s.y, s.z);

    if ((flags & kFlagBillboard) && camera) {
        // Turn the node to face the camera about the chosen axes only. A
        // camera below this node refreshes this node's matrix on its own,
        // so the placement so far is kept aside.
        const RMatrix34 placed = m;
        RMatrix34 cameraWorld;
        cameraWorld.inverse(camera->getViewMatrix());
        const RMatrix34 facing = rotationOf(cameraWorld.getEulerAngles());
        RMatrix34 relative;
        // The inverse of the placement times the facing is the turn still missing, in the node's
        // own axes. Applied after the placement, it leaves the node where it is.
        relative.inverse(placed);
        relative.multiply(relative, facing);
        RVector3 turn = relative.getEulerAngles();
        if (!(flags & kFlagBillboardX))
            turn.x = 0.0f;
        if (!(flags & kFlagBillboardY))
            turn.y = 0.0f;
        if (!(flags & kFlagBillboardZ))
            turn.z = 0.0f;
        m.multiply(placed, rotationOf(turn));
    }

    // Must come after the parent's refresh, which marks this node dirty again, and before
    // computeBounds, which asks for the world position and would otherwise re-enter this method
    // without end.
    flags &= ~kFlagDirty;
    for (RNode* child = getFirstChild(); child; child = child->getNextSibling())
        child->flags |= kFlagDirty;
    if (withBounds && (flags & (kFlagBounds | kFlagPickable)))
        computeBounds();
}

const RMatrix34& RNode::localRotation()
{
    // Compared as bits, 0 and -0 count as a change, while an unchanged not-a-number still matches.
    const auto same = [](const RVector3& a, const RVector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    if (m_localRotationMade && same(m_localRotationOf, rotation) && same(m_localPreRotationOf, preRotation))
        return m_localRotation;
    const RVector3 none;
    m_localRotation = rotationOf(rotation);
    if (preRotation != none)
        m_localRotation.multiply(rotationOf(preRotation), m_localRotation);
    m_localRotationOf = rotation;
    m_localPreRotationOf = preRotation;
    m_localRotationMade = true;
    return m_localRotation;
}

// A plain node has no geometry, so it gets a unit box about its world position whatever its scale:
// at x = 2 the box runs from 1.5 to 2.5.
void RNode::computeBounds()
{
    const RVector3 at = getWorldPosition();
    const RVector3 half(0.5f, 0.5f, 0.5f);
    boundsMin = at - half;
    boundsMax = at + half;
}

bool RNode::rayHit(float& t, const RVector3& from, const RVector3& to)
{
    if (!(flags & kFlagPickable))
        return false;
    const float hit = RAabb::intersectSegment(RAabb::fromCorners(boundsMin, boundsMax), from, to - from);
    // The direction is to - from, so 1 is the end of the segment and 0.5 its middle. The negated
    // test also refuses not-a-number, and t is left untouched on a miss.
    if (!(hit <= 1.0f))
        return false;
    t = hit;
    return true;
}

void RNode::prepareRender(RCameraNode* camera, const RVector3& cameraPosition, float, float invRange,
                          int32_t depthMode)
{
    if (flags & kFlagDepthFromHeight)
        depthMode = 2;
    // Billboards and camera-attached nodes depend on the camera, whose moves do not set their
    // dirty flag, so they are refreshed on each call.
    if (isTransformDirty() || (flags & (kFlagBillboard | kFlagCameraAttached)))
        updateTransform(true, camera);
    const RVector3 d = worldMatrix.getTranslation() - cameraPosition;
    float distance;
    switch (depthMode) {
    case 0:
        distance = d.length();
        break;
    case 1:
        distance = RVector3(0.0f, d.y, d.z).length();
        break;
    case 2:
        distance = RVector3(0.0f, d.y, 0.0f).length();
        break;
    default:
        // Any other mode keeps the depth already in the key, though the transform has been
        // refreshed.
        return;
    }
    float t = distance * invRange;
    // Not-a-number (a zero range at distance 0) counts as near.
    if (!(t > 0.0f))
        t = 0.0f;
    if (t > 1.0f)
        t = 1.0f;
    // Taken in double because a float cannot hold 4294967295 exactly. A t of 0.5 gives 2147483648;
    // a t of 1 would need a 33rd bit and is held at the maximum.
    const double scaled = double(t) * 4294967296.0;
    uint64_t depth = scaled >= 4294967295.0 ? 0xFFFFFFFFull : uint64_t(scaled);
    // Reversed, so that of two translucent nodes the farther one gets the smaller depth value, the
    // opposite of opaque nodes.
    if (renderKey & kTranslucent)
        depth = 0xFFFFFFFFull - depth;
    renderKey = (renderKey & ~kDepthMask) | (depth << kDepthShift);
}
