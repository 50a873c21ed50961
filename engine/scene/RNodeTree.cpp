#include "engine/scene/RNode.h"

#include <algorithm>
#include <utility>

#include "engine/scene/RWorldNode.h"

void RNode::addChild(RNode* child)
{
    if (!child || child->m_parent == this)
        return;
    // A child that is this node or one of its ancestors would close a loop
    // that every walk follows for ever.
    if (child == this || child->isAncestorOf(this))
        return;
    // The old parent may hold the only reference.
    const rs_ptr<RNode> hold(child);
    if (child->m_parent)
        child->m_parent->removeChild(child);
    if (m_firstChild)
        m_firstChild->m_prevSibling = child;
    child->m_nextSibling = std::move(m_firstChild);
    m_firstChild = hold;
    child->flags |= kFlagDirty;
    child->m_parent = this;
    ++m_childCount;
    markTreeChanged();
}

void RNode::removeChild(RNode* child)
{
    if (!child || child->m_parent != this)
        return;
    // Held until its links are cleared: the list's reference may be the last.
    const rs_ptr<RNode> hold(child);
    child->m_parent = nullptr;
    RNode* prev = child->m_prevSibling;
    rs_ptr<RNode> next = std::move(child->m_nextSibling);
    if (next)
        next->m_prevSibling = prev;
    if (m_firstChild.get() == child)
        m_firstChild = std::move(next);
    else
        prev->m_nextSibling = std::move(next);
    child->m_prevSibling = nullptr;
    --m_childCount;
    markTreeChanged();
}

void RNode::unlinkAllChildren()
{
    // Each child is held until it has let go of its next sibling, so that
    // releasing it never runs down the rest of the list.
    rs_ptr<RNode> child = std::move(m_firstChild);
    while (child) {
        rs_ptr<RNode> next = std::move(child->m_nextSibling);
        child->m_parent = nullptr;
        child->m_prevSibling = nullptr;
        child = std::move(next);
    }
    m_childCount = 0;
}

void RNode::removeAllChildren()
{
    unlinkAllChildren();
    markTreeChanged();
}

void RNode::setParent(RNode* parent)
{
    if (parent)
        parent->addChild(this);
    else
        detachFromParent();
}

void RNode::detachFromParent()
{
    if (m_parent)
        m_parent->removeChild(this);
}

bool RNode::isAncestorOf(const RNode* node) const
{
    for (const RNode* up = node ? node->m_parent : nullptr; up; up = up->m_parent)
        if (up == this)
            return true;
    return false;
}

void RNode::markTreeChanged()
{
    RNode* root = this;
    while (root->m_parent)
        root = root->m_parent;
    if (root->nodeKind == RNodeKind::kWorld)
        static_cast<RWorldNode*>(root)->treeChanged = true;
}

rs_ptr<RNode> RNode::cloneTree(RNodeCloneMap* map) const
{
    rs_ptr<RNode> copy = clone();
    if (!copy)
        return nullptr;
    RNodeCloneMap sceneMap;
    const bool isScene = nodeKind == RNodeKind::kScene;
    // A scene without a map gives no copy, so the caller's map never names
    // one that is dropped.
    if (isScene && !makeCloneMap(sceneMap))
        return nullptr;
    if (map) {
        const auto found = std::find(map->sources.begin(), map->sources.end(), this);
        const size_t index = size_t(found - map->sources.begin());
        if (found != map->sources.end() && index < map->copies.size())
            map->copies[index] = copy.get();
    }
    if (isScene)
        map = &sceneMap;
    for (const RNode* child = getFirstChild(); child; child = child->getNextSibling()) {
        if (child->flags & kFlagNoPropagation)
            continue;
        const rs_ptr<RNode> childCopy = child->cloneTree(map);
        copy->addChild(childCopy.get());
    }
    if (isScene)
        applyCloneMap(sceneMap, *copy);
    return copy;
}

namespace {

// Calls apply on the node and down its subtree in list order, leaving out
// children with the no-propagation flag when asked to.
template <typename Apply>
void propagate(RNode& node, bool skipNoPropagation, const Apply& apply)
{
    apply(node);
    for (RNode* child = node.getFirstChild(); child; child = child->getNextSibling())
        if (!skipNoPropagation || !(child->flags & RNode::kFlagNoPropagation))
            propagate(*child, skipNoPropagation, apply);
}

}

void RNode::setVisibleRecursive(bool visible)
{
    propagate(*this, true, [visible](RNode& n) { n.setVisible(visible); });
}

void RNode::setBlendModeRecursive(int32_t mode, int32_t previousMode)
{
    propagate(*this, true, [mode, previousMode](RNode& n) { n.setBlendMode(mode, previousMode); });
}

void RNode::setRenderingIdRecursive(int32_t id)
{
    propagate(*this, true, [id](RNode& n) { n.setRenderingId(id); });
}

void RNode::setRenderGroupRecursive(int32_t group)
{
    propagate(*this, false, [group](RNode& n) { n.setRenderGroup(group); });
}

void RNode::setRenderPriorityRecursive(int32_t priority)
{
    propagate(*this, true, [priority](RNode& n) { n.setRenderPriority(priority); });
}

void RNode::setRenderOrderRecursive(int32_t order)
{
    propagate(*this, true, [order](RNode& n) { n.setRenderOrder(order); });
}

void RNode::setDrawModeRecursive(int32_t mode)
{
    propagate(*this, true, [mode](RNode& n) { n.setDrawMode(mode); });
}

void RNode::setBlendColorModeRecursive(int32_t mode)
{
    propagate(*this, true, [mode](RNode& n) { n.setBlendColorMode(mode); });
}

void RNode::setBlendColorRecursive(float r, float g, float b, float a)
{
    propagate(*this, true, [r, g, b, a](RNode& n) { n.setBlendColor(r, g, b, a); });
}

void RNode::lockRenderGroupRecursive(bool locked)
{
    propagate(*this, false, [locked](RNode& n) { n.lockRenderGroup(locked); });
}

int32_t RNode::forEachNode(Visitor visitor, void* user)
{
    int32_t result = 0;
    propagate(*this, true, [&result, visitor, user](RNode& n) { result = visitor(&n, user); });
    return result;
}

namespace {

// Calls step on the node and down its subtree, leaving out every node (with
// its subtree) that is not in the active views.
template <typename Step>
void walkActiveViews(RNode& node, const Step& step)
{
    if (!(node.viewMask & g_activeViewMask))
        return;
    step(node);
    for (RNode* child = node.getFirstChild(); child; child = child->getNextSibling())
        walkActiveViews(*child, step);
}

}

void RNode::updateAnimationRecursive()
{
    walkActiveViews(*this, [](RNode& n) { n.updateAnimation(); });
}

void RNode::updateGeometryRecursive(float time)
{
    walkActiveViews(*this, [time](RNode& n) { n.updateGeometry(time); });
}

bool RNode::isVisibleInActiveLayers(const RNode* node)
{
    for (; node; node = node->m_parent)
        if (!(node->viewMask & g_activeViewMask))
            return false;
    return true;
}

void RNode::collectVisible(RWorldNode& world)
{
    if (!(((flags & kPassMaskBits) >> kPassMaskShift) & RWorldNode::currentPassMask()))
        return;
    world.appendNode(this);
    for (RNode* child = getFirstChild(); child; child = child->getNextSibling())
        child->collectVisible(world);
}
