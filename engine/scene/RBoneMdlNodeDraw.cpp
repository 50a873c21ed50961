/*
 * Puts a bone model into the world's render list and draws it one pass at a time. collectVisible
 * appends the node, its pass nodes and then whatever the other children add. A rendered pass node
 * calls back into drawPass, which tests visibility, brings the pose up to date if needed and draws
 * the objects of the chosen variants. The passes share drawState, so its draw fields are reset at
 * the start of each draw.
 */
#include "engine/render/RAabb.h"
#include "engine/render/RGraphicContext.h"
#include "engine/scene/RBoneMdlNode.h"
#include "engine/scene/RBoneMdlRenderNode.h"
#include "engine/scene/RCameraNode.h"
#include "engine/scene/RDaxDrawFrame.h"
#include "engine/scene/RWorldNode.h"

namespace {

RAabb boxOf(const RVector3& lo, const RVector3& hi)
{
    RAabb box;
    box.min[0] = lo.x;
    box.min[1] = lo.y;
    box.min[2] = lo.z;
    box.max[0] = hi.x;
    box.max[1] = hi.y;
    box.max[2] = hi.z;
    return box;
}

// The pass must be 1 to 5, as the table is read unchecked. Pass 5 asks for class 128, although its
// render node has the same blend mode as pass 4.
int32_t classOfPass(int32_t pass)
{
    static constexpr int32_t kClasses[RBoneMdlNode::kPassCount] = {0, 8, 17, 1, 128};
    return kClasses[pass - 1];
}

// Reads a biased field: a stored 0 stands for kSignedNineMin, and each step up adds one.
int32_t signedNine(uint64_t key, int shift)
{
    return int32_t((key >> shift) & RRenderKeyLayout::kNineBits) + RRenderKeyLayout::kSignedNineMin;
}

} // namespace

void RBoneMdlNode::computeBounds()
{
    const RDaxMdlFile* model = m_source.model.get();
    if (!model)
        return;
    RMatrix34 m = getWorldMatrixWithoutBounds();
    // The root bone's skin matrix carries the box along when the motion moves the model away from
    // its node. The other bones do not affect the box.
    if (m_motion && animeState.bones && rootBone >= 0 && rootBone < animeState.boneCount) {
        RMatrix34 placed;
        placed.multiply(m, animeState.bones[rootBone].skin);
        m = placed;
    }
    RAabb box;
    RAabb::transform(box, model->bounds(), m);
    boundsMin = RVector3(box.min[0], box.min[1], box.min[2]);
    boundsMax = RVector3(box.max[0], box.max[1], box.max[2]);
}

void RBoneMdlNode::prepareRender(RCameraNode* camera, const RVector3&, float, float, int32_t)
{
    updateTransform(true, camera);
}

void RBoneMdlNode::collectVisible(RWorldNode& world)
{
    // A node outside the current pass mask keeps its whole subtree out of the list.
    if (!(((flags & kPassMaskBits) >> kPassMaskShift) & RWorldNode::currentPassMask()))
        return;
    world.appendNode(this);
    namespace K = RRenderKeyLayout;
    for (rs_ptr<RBoneMdlRenderNode>& node : m_renderNodes) {
        node->setRenderOrder(signedNine(renderKey, K::kOrderShift));
        node->setRenderPriority(signedNine(renderKey, K::kPriorityShift));
        node->setRenderingId(int32_t((renderKey >> K::kQueueShift) & 3));
        node->setRenderGroup(int32_t((renderKey >> K::kGroupShift) & 0xF));
        world.appendNode(node.get());
    }
    // The passes are listed above, once.
    auto isPass = [this](const RNode* child) {
        for (const rs_ptr<RBoneMdlRenderNode>& node : m_renderNodes)
            if (node.get() == child)
                return true;
        return false;
    };
    for (RNode* child = getFirstChild(); child; child = child->getNextSibling())
        if (!isPass(child))
            child->collectVisible(world);
}

bool RBoneMdlNode::drawPass(int32_t pass)
{
    const RDaxMdlFile* model = m_source.model.get();
    if ((renderKey & RRenderKeyLayout::kHidden) || !model || !model->indexBuffer() || model->indexCount() == 0)
        return false;
    // Worked out again here so that a change since updateAnimation counts. A model without an
    // animation file does not count as finished.
    const bool finished = m_source.anime && (!m_motion || (animeState.flags & kStatusClamped));
    control = static_cast<uint8_t>(finished ? control | kFinished : control & ~kFinished);
    if ((control & kHideWhenFinished) && (control & kFinished))
        return false;
    RGraphicContext* context = RGraphicContext::instance();
    const rs_ptr<RCameraNode> camera = context ? context->getCurrentCamera() : nullptr;
    if (!camera)
        return false;
    // This test comes before updateBones, so with updateInGeometry at 0 a model out of view keeps
    // kPoseDirty and its pose waits until it is drawn.
    if ((flags & kFlagBounds) && !RAabb::testViewVolume(boxOf(boundsMin, boundsMax), camera->getViewProjectionMatrix()))
        return false;
    // The first pass to get here clears kPoseDirty, so later passes reuse its pose.
    if (updateInGeometry == 0)
        updateBones();

    drawState.resetDrawFields();
    RDaxDrawFrame frame;
    frame.state = &drawState;
    frame.skinnedBuffers = &m_skinnedBuffers;
    frame.material = context->getDefaultMaterial();
    if (frame.material) {
        const RVector4& c = frame.material->rimColor;
        // The first three offsets are added but the fourth multiplies: an alpha of 0.8 with 0.5
        // gives 0.4, and with 0 gives 0.
        frame.baseColour = RVector4(c.x + colourOffset[0], c.y + colourOffset[1], c.z + colourOffset[2], c.w * colourOffset[3]);
        frame.parameter = parameterFactor * frame.material->rimPower;
    }
    frame.blendColour = RVector4(blendColor.x, blendColor.y, blendColor.z, blendColor.w * alphaFactor);
    frame.blendColourMode = blendColorMode;
    frame.nodeBlend = blendMode;
    frame.nodeFlags = flags;
    frame.rimLight = rimLight != 0;
    frame.projection = camera->getProjectionMatrix();
    frame.world = getWorldMatrix();
    RMatrix44 view;
    view.fromMatrix34(camera->getViewMatrix());
    frame.modelView.multiply34(view, frame.world);
    for (const RDaxObject& object : model->objects()) {
        const int32_t group = object.variantGroup;
        // Groups 1 to 15 show one variant at a time: while group 3 stands at 2, its objects with
        // other numbers are skipped. Objects outside these groups, such as group 0, are drawn
        // whatever the variants.
        if (group >= 1 && group <= 15 && currentVariant(group) != object.variantNumber)
            continue;
        model->drawObject(frame, object, classOfPass(pass));
    }
    return true;
}
