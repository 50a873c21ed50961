/*
 * Lets each pass of a bone model be sorted and rendered as a node of its own while the owner keeps
 * the model data. prepareRender takes the owner's world matrix and derives the pass's key from the
 * owner's; render then hands the pass number back to the owner's drawPass. Once detached from its
 * owner, a pass draws nothing.
 */
#include "engine/scene/RBoneMdlRenderNode.h"

#include "engine/scene/RBoneMdlNode.h"

constinit RObjectPool RBoneMdlRenderNode::s_pool;

namespace {

namespace K = RRenderKeyLayout;

constexpr uint64_t kPassBits = K::kAlphaTested | K::kTranslucent | K::kBlendSubKey | 1u;

uint8_t blendOfPass(int32_t pass)
{
    switch (pass) {
    case 1:
        return 0;
    case 2:
        return 8;
    case 3:
        return 17;
    default:
        return 1;
    }
}

// Passes 4 and 5 differ only in the lowest bit, which makes the key of pass 5 one higher.
uint64_t keyBitsOfPass(int32_t pass)
{
    switch (pass) {
    case 2:
        return K::kAlphaTested;
    case 3:
        return K::kTranslucent;
    case 4:
        return K::kTranslucent | K::kBlendSubKey;
    case 5:
        return K::kTranslucent | K::kBlendSubKey | 1u;
    default:
        return 0;
    }
}

} // namespace

RBoneMdlRenderNode::RBoneMdlRenderNode(RBoneMdlNode* owner, int32_t pass) : m_owner(owner), m_pass(pass)
{
    nodeKind = RNodeKind::kBoneModelPass;
    blendMode = blendOfPass(pass);
    flags |= kFlagBounds;
}

void RBoneMdlRenderNode::prepareRender(RCameraNode* camera, const RVector3& cameraPosition, float range,
                                       float invRange, int32_t depthMode)
{
    if (m_owner) {
        worldMatrix = m_owner->getWorldMatrix();
        flags &= ~kFlagDirty;
        // The owner's pass bits are cleared first, or they would mix with those of this pass.
        renderKey = (m_owner->renderKey & ~kPassBits) | keyBitsOfPass(m_pass);
    }
    RNode::prepareRender(camera, cameraPosition, range, invRange, depthMode);
}

bool RBoneMdlRenderNode::render()
{
    return m_owner && m_owner->drawPass(m_pass);
}

void RBoneMdlRenderNode::updateTransform(bool, RCameraNode*)
{
    if (!m_owner)
        return;
    worldMatrix = m_owner->getWorldMatrix();
    flags &= ~kFlagDirty;
}

void RBoneMdlRenderNode::computeBounds()
{
    // The box belongs to the owner, so one pass computes it and the other four skip the repeat.
    if (m_owner && m_pass == 1)
        m_owner->computeBounds();
}
