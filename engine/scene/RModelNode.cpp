/*
 * Makes a model's whole tree behave as one node. The root is adopted as a child flagged against
 * propagation, so the overrides here forward each setting to the tree themselves. Some settings go
 * to every node under the root through the recursive setters, others only to the mesh nodes
 * through forEachMesh. A node without a root is valid, and the forwarding is then skipped.
 */
#include "engine/scene/RModelNode.h"

#include <algorithm>

#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RBone.h"
#include "engine/scene/RMeshNode.h"
#include "engine/scene/RNodeUtil.h"

// Initialised at compile time, so the pool does not depend on the order in which static objects
// are constructed.
constinit RObjectPool RModelNode::s_pool;

namespace {

// Calls apply on every mesh node of the tree under root, as forEachNode
// walks it.
template <typename Apply>
void forEachMesh(RNode& root, Apply apply)
{
    // The callback is a plain function pointer and cannot capture, so apply travels as the user
    // pointer. It lives on this stack frame, which is enough because the walk ends before the
    // return.
    root.forEachNode(
        [](RNode* node, void* user) -> int32_t {
            if (const rs_ptr<RNode> mesh = RNodeUtil::asMeshNode(rs_ptr<RNode>(node)))
                (*static_cast<Apply*>(user))(*mesh);
            return 0;
        },
        &apply);
}

}

RModelNode::RModelNode(const rs_ptr<RNode>& modelRoot)
{
    nodeKind = RNodeKind::kModel;
    adoptRoot(modelRoot);
    if (m_modelRoot)
        m_modelRoot->setVisibleRecursive(true);
    // Inside a constructor this call runs RModelNode's own version, even when a derived class
    // overrides it.
    setVisible(true);
}

RModelNode::RModelNode(const RModelNode& other) : RNode(other)
{
    // The copy gets its own tree rather than sharing the other's root, and adoptRoot sets the flag
    // and the parent link anew.
    if (other.m_modelRoot)
        adoptRoot(other.m_modelRoot->cloneTree(nullptr));
}

RModelNode::~RModelNode() = default;

void RModelNode::adoptRoot(const rs_ptr<RNode>& modelRoot)
{
    m_modelRoot = modelRoot;
    if (!m_modelRoot)
        return;
    // Recursive setters started above reach the model only through this
    // node's own forwarding.
    m_modelRoot->flags |= kFlagNoPropagation;
    addChild(m_modelRoot.get());
}

rs_ptr<RNode> RModelNode::clone() const
{
    return rs_ptr<RNode>(new RModelNode(*this));
}

void RModelNode::setMaterialAll(const rs_ptr<RMaterial>& material)
{
    if (m_modelRoot)
        forEachMesh(*m_modelRoot, [&material](RNode& mesh) { static_cast<RMeshNode&>(mesh).setMaterial(material); });
}

int32_t RModelNode::applyToChildModel(RNode* node, void* rows)
{
    if (const rs_ptr<RNode> mesh = RNodeUtil::asMeshNode(rs_ptr<RNode>(node)))
        mesh->setUvMatrix(static_cast<const float*>(rows));
    return 0;
}

void RModelNode::setVisible(bool visible)
{
    if (m_modelRoot)
        m_modelRoot->setVisibleRecursive(visible);
    // The qualified name calls the base version, which sets this node's own state; unqualified,
    // the override would call itself without end. The setters below follow the same pattern.
    RNode::setVisible(visible);
}

void RModelNode::setBlendMode(int32_t mode, int32_t previousMode)
{
    if (m_modelRoot)
        m_modelRoot->setBlendModeRecursive(mode, previousMode);
    RNode::setBlendMode(mode, previousMode);
}

void RModelNode::setRenderingId(int32_t id)
{
    if (m_modelRoot)
        m_modelRoot->setRenderingIdRecursive(id);
    RNode::setRenderingId(id);
}

void RModelNode::setRenderGroup(int32_t group)
{
    if (m_modelRoot)
        m_modelRoot->setRenderGroupRecursive(group);
    RNode::setRenderGroup(group);
}

void RModelNode::setRenderPriority(int32_t priority)
{
    if (m_modelRoot)
        m_modelRoot->setRenderPriorityRecursive(priority);
    RNode::setRenderPriority(priority);
}

void RModelNode::setRenderOrder(int32_t order)
{
    if (m_modelRoot)
        m_modelRoot->setRenderOrderRecursive(order);
    RNode::setRenderOrder(order);
}

void RModelNode::setDrawMode(int32_t mode)
{
    if (m_modelRoot)
        m_modelRoot->setDrawModeRecursive(mode);
    RNode::setDrawMode(mode);
}

void RModelNode::setBlendColorMode(int32_t mode)
{
    RNode::setBlendColorMode(mode);
    // Only the mesh nodes take the mode; other nodes of the model keep theirs.
    if (m_modelRoot)
        forEachMesh(*m_modelRoot, [mode](RNode& mesh) { mesh.setBlendColorMode(mode); });
}

void RModelNode::setBlendColor(float r, float g, float b, float a)
{
    RNode::setBlendColor(r, g, b, a);
    if (m_modelRoot)
        forEachMesh(*m_modelRoot, [=](RNode& mesh) { mesh.setBlendColor(r, g, b, a); });
}

void RModelNode::setUvMatrix(const float* rows)
{
    if (m_modelRoot)
        m_modelRoot->forEachNode(applyToChildModel, const_cast<float*>(rows));
}

void RModelNode::setUvRect(float uMin, float vMin, float uMax, float vMax)
{
    if (m_modelRoot)
        forEachMesh(*m_modelRoot, [=](RNode& mesh) { mesh.setUvRect(uMin, vMin, uMax, vMax); });
}

void RModelNode::lockRenderGroup(bool locked)
{
    if (m_modelRoot)
        m_modelRoot->lockRenderGroupRecursive(locked);
    RNode::lockRenderGroup(locked);
}

bool RModelNode::rayHit(float& t, const RVector3& from, const RVector3& to)
{
    if (!m_modelRoot)
        return false;
    float nearest = 99999.9f;
    bool hit = false;
    forEachMesh(*m_modelRoot, [&](RNode& mesh) {
        // Each mesh starts from the nearest distance so far, and min keeps a farther hit from
        // replacing it: hits at 0.4 and then 0.7 leave 0.4.
        float meshT = nearest;
        if (mesh.rayHit(meshT, from, to)) {
            hit = true;
            nearest = std::min(nearest, meshT);
        }
    });
    if (hit)
        t = nearest;
    return hit;
}
