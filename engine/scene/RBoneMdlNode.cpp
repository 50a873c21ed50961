/*
 * Puts a skinned model and its motions into the scene. Construction adds one render node per pass
 * as a child; build then takes a model and an animation file, makes the skeleton and the render
 * state, and ends in setMotion, which points animeState at a motion block. The copy constructor
 * takes over settings but not the source, so clone calls build on the copy.
 */
#include "engine/scene/RBoneMdlNode.h"

#include "engine/render/RDaxBoneUtil.h"
#include "engine/scene/RBoneMdlRenderNode.h"

constinit RObjectPool RBoneMdlNode::s_pool;

RBoneMdlNode::RBoneMdlNode()
{
    nodeKind = RNodeKind::kBoneModel;
    setVisible(true);
    makeRenderNodes();
}

// Only the paused and hide-when-finished bits carry over; the copy starts with a dirty pose and as
// finished, until setMotion loads a motion.
RBoneMdlNode::RBoneMdlNode(const RBoneMdlNode& other)
    : RNode(other),
      speed(other.speed),
      control(static_cast<uint8_t>(kPoseDirty | kFinished | (other.control & (kPaused | kHideWhenFinished)))),
      parameterFactor(other.parameterFactor),
      colourOffset(other.colourOffset)
{
    nodeKind = RNodeKind::kBoneModel;
    setVisible(!(other.renderKey & RRenderKeyLayout::kHidden));
    makeRenderNodes();
}

RBoneMdlNode::~RBoneMdlNode()
{
    clearAttachments();
    // A reference held elsewhere can keep a render node alive past this node, whose raw pointer it
    // was made with.
    for (rs_ptr<RBoneMdlRenderNode>& node : m_renderNodes)
        if (node)
            node->detachOwner();
    drawState.render.releasePalette();
}

void RBoneMdlNode::makeRenderNodes()
{
    for (int32_t pass = 1; pass <= kPassCount; ++pass) {
        rs_ptr<RBoneMdlRenderNode> node = new RBoneMdlRenderNode(this, pass);
        m_renderNodes[size_t(pass - 1)] = node;
        addChild(node.get());
    }
}

rs_ptr<RNode> RBoneMdlNode::clone() const
{
    rs_ptr<RBoneMdlNode> copy = new RBoneMdlNode(*this);
    // build selects motion 0, so the copy does not take over the motion selected here.
    copy->build(m_source, true);
    return copy;
}

void RBoneMdlNode::clearAttachments()
{
    for (auto* slots : {&followPosition, &followFull}) {
        for (rs_ptr<RNode>& slot : *slots) {
            // A node since given to another parent is only released, not removed from that parent.
            if (slot && slot->getParent() == this)
                removeChild(slot.get());
            slot = nullptr;
        }
    }
}

bool RBoneMdlNode::build(const RDaxModelSource& source, bool force)
{
    drawState.resetSelection();
    drawState.render.releasePalette();
    flags |= kFlagKindSpecific | kFlagBounds;
    clearAttachments();
    m_skinnedBuffers.clear();
    const RDaxMdlFile* model = source.model.get();
    const RMemBlock* skeleton = source.anime ? source.anime->skeleton().get() : nullptr;
    if (model && model->data() && skeleton)
        m_skinnedBuffers = model->makeSkinnedBuffers();
    variantDefault.fill(0);
    variantOverride.fill(0);
    variantOffset.fill(0);
    alphaFactor = 1.0f;
    m_source = source;
    m_motion = nullptr;
    m_paletteBuffer = 0;

    bool built = false;
    if (skeleton)
        built = RDaxBoneUtil::buildSkeleton(animeState, skeleton->data(), static_cast<size_t>(skeleton->size()));
    else
        RDaxBoneUtil::freeSkeleton(animeState);
    drawState.render.setup(this, built ? &animeState : nullptr, model && model->hasBoneIndices());
    if (model) {
        const RAabb& box = model->bounds();
        boundsMin = RVector3(box.min[0], box.min[1], box.min[2]);
        boundsMax = RVector3(box.max[0], box.max[1], box.max[2]);
    }
    // Forgets the old index; if it were still 0, setMotion(0) would return early and not load the
    // new file's motion.
    m_motionIndex = kNoMotion;
    // False here speaks only of the motion: without an animation file the model and its bounds are
    // still set.
    return setMotion(0, force);
}

bool RBoneMdlNode::setMotion(int32_t index, bool force)
{
    const RDaxAnimeFile* anime = m_source.anime.get();
    if (!anime)
        return false;
    if (index >= 0 && index == m_motionIndex)
        return true;
    const RMemBlock* block = index >= 0 ? anime->motion(static_cast<uint32_t>(index)) : nullptr;
    // A motion its block cannot hold counts as missing.
    RDaxMotion check;
    if (block && index < anime->motionCount() && check.parse(block->data(), static_cast<size_t>(block->size()))) {
        animeState.setAnime(block->data(), static_cast<size_t>(block->size()));
        m_motion = block;
        m_motionIndex = static_cast<uint16_t>(index);
        control = static_cast<uint8_t>((control | kPoseDirty) & ~kFinished);
        return true;
    }
    // Records the index asked for although the motion is missing; animeState and m_motion stay as
    // they were.
    if (force)
        m_motionIndex = static_cast<uint16_t>(index);
    return false;
}

int32_t RBoneMdlNode::currentVariant(int32_t group) const
{
    const size_t g = size_t(group);
    // An override of 0 means none: default 1, override 3 and offset 2 give 5, and without the
    // override 3.
    const int32_t chosen = variantOverride[g] ? variantOverride[g] : variantDefault[g];
    return chosen + variantOffset[g];
}

int32_t RBoneMdlNode::getVertexCount() const
{
    // Counts indices, so a vertex shared by triangles counts once for each use; 36 indices report
    // 36 vertices and 12 polygons.
    return m_source.model ? static_cast<int32_t>(m_source.model->indexCount()) : 0;
}

int32_t RBoneMdlNode::getPolygonCount() const
{
    return getVertexCount() / 3;
}

int32_t RBoneMdlNode::getMeshCount() const
{
    return m_source.model ? static_cast<int32_t>(m_source.model->objects().size()) : 0;
}
