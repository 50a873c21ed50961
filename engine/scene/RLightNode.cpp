/*
 * Sets up a light node, clears its change bits at each animation update and carries its direction
 * through the inverse of its world matrix.
 */
#include "engine/scene/RLightNode.h"

#include "engine/core/RMatrix44.h"

constinit RObjectPool RLightNode::s_pool;

RLightNode::RLightNode()
{
    nodeKind = RNodeKind::kLight;
    flags |= kFlagKindSpecific;
    setPositionXYZ(0.0f, 0.0f, 5.0f);
}

void RLightNode::updateAnimation()
{
    // A new light has all change bits set; 0xF002 becomes 0x0002, so the type survives.
    if (lightState & kStateChangeBits)
        lightState &= uint16_t(~kStateChangeBits);
}

void RLightNode::updateTransform(bool withBounds, RCameraNode*)
{
    RNode::updateTransform(withBounds, nullptr);
}

RVector3 RLightNode::transformToLocal()
{
    RMatrix44 world;
    world.fromMatrix34(getWorldMatrix());
    RMatrix44 n;
    if (!n.inverse(world))
        return {};
    const float d[4] = {direction.x, direction.y, direction.z, 1.0f};
    float out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = n.m[i] * d[0] + n.m[4 + i] * d[1] + n.m[8 + i] * d[2] + n.m[12 + i] * d[3];
    return {out[0], out[1], out[2]};
}
