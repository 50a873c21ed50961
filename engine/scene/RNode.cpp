/*
 * Builds and copies nodes and packs their draw state into the render key and the flags. Each
 * setter clears its own field before writing it, so the fields change independently of one
 * another. Values out of range are clamped or become 0, except the draw mode and pass mask, which
 * are cut to their bit width. The virtual methods at the end are neutral defaults that do nothing
 * or return zero.
 */
#include "engine/scene/RNode.h"

#include <algorithm>

constinit RObjectPool RNode::s_pool;
uint32_t g_activeViewMask = 0xFFFFFFFF;

using namespace RRenderKeyLayout;

namespace {

// Replaces the bits of mask in key by value.
void putBits(RRenderKey& key, uint64_t mask, uint64_t value)
{
    key = (key & ~mask) | (value & mask);
}

// Clamped, then offset so that kSignedNineMin becomes 0: a larger signed value also gives a larger
// unsigned field.
uint64_t signedNine(int32_t value)
{
    return uint64_t(std::clamp(value, kSignedNineMin, kSignedNineMax) - kSignedNineMin);
}

float unitClamp(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

}

RNode::RNode()
{
    renderKey = kNodeDefault;
}

// The tree links, child count and cached rotation keep their defaults, so the copy starts outside
// any tree. World matrix and dirty flag come over together: a clean source gives a clean copy
// until addChild marks it.
RNode::RNode(const RNode& other)
    : RRenderObject(other),
      RShaderUniformServer(other),
      flags(other.flags),
      blendMode(other.blendMode),
      viewMask(other.viewMask),
      position(other.position),
      offsetPosition(other.offsetPosition),
      rotation(other.rotation),
      scale(other.scale),
      pivot(other.pivot),
      preRotation(other.preRotation),
      worldMatrix(other.worldMatrix),
      boundsMin(other.boundsMin),
      boundsMax(other.boundsMax),
      blendColor(other.blendColor),
      blendColorMode(other.blendColorMode),
      nodeKind(other.nodeKind)
{
}

// A child that is referenced elsewhere outlives this node, so its raw parent pointer has to be
// cleared here.
RNode::~RNode()
{
    unlinkAllChildren();
}

// A derived kind that can be copied must override this, or its clone is a plain RNode that still
// carries the derived nodeKind.
rs_ptr<RNode> RNode::clone() const
{
    return rs_ptr<RNode>(new RNode(*this));
}

void RNode::setVisible(bool visible)
{
    putBits(renderKey, kHidden, visible ? 0 : kHidden);
}

void RNode::setBlendMode(int32_t mode, int32_t previousMode)
{
    const int32_t index = mode >= 0 && mode < kBlendModeCount ? mode : 0;
    uint64_t pair = blendKeyBits(index);
    const uint64_t translucentPair = kBlendSubKey | kTranslucent;
    // Over a different previous mode a translucent node sorts without the
    // blend sub-key, ahead of those that keep it.
    if (pair == translucentPair && previousMode >= 0 && previousMode < kBlendModeCount &&
        blendKeyBits(previousMode) != pair)
        pair = kTranslucent;
    // Keeps the mode even when the key has lost its blend sub-key.
    blendMode = uint8_t(index);
    putBits(renderKey, kBlendBits, pair);
}

void RNode::setCullMode(int32_t mode)
{
    putBits(renderKey, kCullMask, mode >= 0 && mode <= 2 ? uint64_t(mode) : 0);
}

void RNode::setRenderingId(int32_t id)
{
    putBits(renderKey, uint64_t(3) << kQueueShift, uint64_t(std::clamp(id, 0, 3)) << kQueueShift);
}

void RNode::setRenderGroup(int32_t group)
{
    // A recursive group change passes over a locked node but still goes on to its children.
    if (flags & kFlagGroupLocked)
        return;
    putBits(renderKey, uint64_t(0xF) << kGroupShift, uint64_t(std::clamp(group, 0, 15)) << kGroupShift);
}

void RNode::setRenderPriority(int32_t priority)
{
    putBits(renderKey, kNineBits << kPriorityShift, signedNine(priority) << kPriorityShift);
}

void RNode::setRenderOrder(int32_t order)
{
    putBits(renderKey, kNineBits << kOrderShift, signedNine(order) << kOrderShift);
}

void RNode::setDrawMode(int32_t mode)
{
    // Cut to three bits, not clamped: mode 9 is stored as 1.
    flags = (flags & ~kDrawModeBits) | ((uint32_t(mode) & 7) << kDrawModeShift);
}

void RNode::setPassMask(uint32_t mask)
{
    flags = (flags & ~kPassMaskBits) | ((mask & 0xF) << kPassMaskShift);
}

void RNode::setBlendColorMode(int32_t mode)
{
    blendColorMode = mode;
}

int32_t RNode::getBlendColorMode() const
{
    return blendColorMode;
}

void RNode::setBlendColor(float r, float g, float b, float a)
{
    blendColor = {unitClamp(r), unitClamp(g), unitClamp(b), unitClamp(a)};
}

RVector4 RNode::getBlendColor() const
{
    return blendColor;
}

void RNode::setUvMatrix(const float*) {}

void RNode::setUvRect(float, float, float, float) {}

void RNode::lockRenderGroup(bool locked)
{
    flags = locked ? flags | kFlagGroupLocked : flags & ~kFlagGroupLocked;
}

bool RNode::makeCloneMap(RNodeCloneMap&) const
{
    // cloneTree asks only scene nodes for a map, and a false result there makes it return null.
    return false;
}

void RNode::applyCloneMap(const RNodeCloneMap&, RNode&) const {}

void RNode::updateAnimation() {}

void RNode::updateGeometry(float) {}

int32_t RNode::getVertexCount() const
{
    return 0;
}

int32_t RNode::getPolygonCount() const
{
    return 0;
}

int32_t RNode::getMeshCount() const
{
    return 0;
}
