/*
 * Switches the frame buffer as an entry of the sorted draw. setTarget stores the buffer and arms
 * the node, the two sort-key setters push it to either end of its group, and render makes the
 * switch in a matching pass before it runs onDraw.
 */
#include "engine/scene/RRenderTargetNode.h"

#include "engine/scene/RWorldNode.h"

namespace {

// Bits 0 to 56, all that lie below the group field. Clearing or setting them moves the node within
// its group, while group, queue and the hidden bit 63 stay as they are.
constexpr uint64_t kSortBits = (uint64_t(1) << RRenderKeyLayout::kGroupShift) - 1;

}

constinit RObjectPool RRenderTargetNode::s_pool;

RRenderTargetNode::RRenderTargetNode()
{
    nodeKind = RNodeKind::kRenderTarget;
}

RRenderTargetNode::RRenderTargetNode(const RRenderTargetNode& other)
    : RNode(other),
      target(other.target),
      clearOnBegin(other.clearOnBegin),
      option2(other.option2),
      option3(other.option3),
      onDraw(other.onDraw)
{
    nodeKind = RNodeKind::kRenderTarget;
}

void RRenderTargetNode::setTarget(const rs_ptr<RFrameBuffer>& value, bool clear, uint8_t o2, uint8_t o3)
{
    target = value;
    clearOnBegin = clear;
    option2 = o2;
    option3 = o3;
    flags |= kFlagKindSpecific;
    setVisible(true);
}

void RRenderTargetNode::setSortKeyMin()
{
    renderKey &= ~kSortBits;
}

void RRenderTargetNode::setSortKeyMax()
{
    renderKey |= kSortBits;
}

bool RRenderTargetNode::render()
{
    // setTarget sets this flag for a null target too, so such a node still draws and ends the
    // current target.
    if (!(flags & kFlagKindSpecific))
        return false;
    if (!(((flags & kPassMaskBits) >> kPassMaskShift) & RWorldNode::currentPassMask()))
        return false;
    switchTarget(target, clearOnBegin);
    if (onDraw)
        onDraw(target);
    return true;
}

void RRenderTargetNode::switchTarget(const rs_ptr<RFrameBuffer>& target, bool clear)
{
    if (target) {
        target->begin();
        if (clear)
            target->clear();
    } else {
        RFrameBuffer::end();
    }
}

void RRenderTargetNode::updateTransform(bool, RCameraNode*) {}

rs_ptr<RNode> RRenderTargetNode::clone() const
{
    return rs_ptr<RNode>(new RRenderTargetNode(*this));
}
