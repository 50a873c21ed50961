/*
 * Keeps the table through which a scene finds its nodes by name, and applies settings to all of
 * them. buildNodeTable fills the node table and the name index in the same order, so an index
 * found by name is also the position of the node. Entries are weak: a node may die while its entry
 * stays, and each reader has to lock it first. Cloning carries the table over position by
 * position, which lets the copy reuse the source's names unchanged.
 */
#include "engine/scene/RSceneNode.h"

#include <functional>

#include "engine/scene/RBone.h"
#include "engine/scene/RNodeNameBlock.h"
#include "engine/scene/RNodeUtil.h"
#include "engine/scene/RParticleEmitterNode.h"

constinit RObjectPool RSceneNode::s_pool;

namespace {

// Pre-order below root (root itself not entered).
void collect(const RXSceneData::NodeDesc& desc, std::vector<RWeakPtr<RNode>>& nodes,
             std::vector<std::u16string>& names)
{
    for (const rs_ptr<RXSceneData::NodeDesc>& child : desc.children) {
        if (!child)
            continue;
        // Both lists grow together, even for an empty builtNode or alias; skipping one of the two
        // would shift every later name onto the wrong node.
        nodes.push_back(child->builtNode);
        names.push_back(child->aliasName);
        collect(*child, nodes, names);
    }
}

}

RSceneNode::RSceneNode()
{
    nodeKind = RNodeKind::kScene;
}

RSceneNode::RSceneNode(const RSceneNode& other) : RNode(other) {}

RSceneNode::~RSceneNode() = default;

rs_ptr<RNode> RSceneNode::clone() const
{
    return rs_ptr<RNode>(new RSceneNode(*this));
}

void RSceneNode::buildNodeTable(const rs_ptr<RXSceneData::NodeDesc>& root)
{
    nodeTable.clear();
    std::vector<std::u16string> names;
    if (root)
        collect(*root, nodeTable, names);
    nameBlock = RNodeNameBlock::make(names);
    // Without the block there are no names: the table stays empty and
    // every look-up finds nothing.
    nameTable.build(RNodeNameBlock::pointers(nameBlock), nameBlock ? uint32_t(names.size()) : 0);
}

void RSceneNode::applyEmitterFollowFlags(const rs_ptr<RXSceneData::NodeDesc>&)
{
    for (const RWeakPtr<RNode>& entry : nodeTable) {
        // The name lookup scans the table from its start for each emitter. An emitter without a
        // name gets an empty string and so does not follow.
        if (const rs_ptr<RParticleEmitterNode> emitter = RNodeUtil::asParticleEmitterNode(entry.lock()))
            emitter->setFollowEmitter(getNodeName(emitter).starts_with(u"-c-"));
    }
}

const char16_t* RSceneNode::nameAt(uint32_t i) const
{
    // Needs a name block and i below the name count; getNodeName checks both before it calls.
    return RNodeNameBlock::pointers(nameBlock)[i];
}

rs_ptr<RNode> RSceneNode::findNode(std::u16string_view name) const
{
    if (nameTable.count() == 0)
        return nullptr;
    // Different names can share a 16-bit CRC, so the range holds only candidates and the full text
    // decides.
    const auto [first, last] = nameTable.equalRange(RNodeNameTable::crcOf(name));
    for (const RNodeNameTable::Entry* e = first; e != last; ++e) {
        // The first exact match ends the search even if its node is gone; a later entry of the
        // same name is not tried.
        if (name == e->name)
            return e->index < nodeTable.size() ? nodeTable[e->index].lock() : nullptr;
    }
    return nullptr;
}

std::vector<rs_ptr<RNode>> RSceneNode::findNodes(std::u16string_view name) const
{
    std::vector<rs_ptr<RNode>> found;
    if (nameTable.count() == 0)
        return found;
    const auto [first, last] = nameTable.equalRange(RNodeNameTable::crcOf(name));
    for (const RNodeNameTable::Entry* e = first; e != last; ++e) {
        if (name == e->name)
            found.push_back(e->index < nodeTable.size() ? nodeTable[e->index].lock() : nullptr);
    }
    return found;
}

std::u16string RSceneNode::getNodeName(const rs_ptr<RNode>& node) const
{
    for (uint32_t i = 0; i < nodeTable.size(); ++i) {
        if (nodeTable[i].lock() == node)
            return nameBlock && i < nameTable.count() ? std::u16string(nameAt(i)) : std::u16string();
    }
    return {};
}

// Returns strong references, which keep the nodes alive while a caller loops over them. Dead
// entries are left out, so positions here need not match those in nodeTable.
std::vector<rs_ptr<RNode>> RSceneNode::getNodes() const
{
    std::vector<rs_ptr<RNode>> nodes;
    for (const RWeakPtr<RNode>& entry : nodeTable) {
        if (rs_ptr<RNode> node = entry.lock())
            nodes.push_back(std::move(node));
    }
    return nodes;
}

void RSceneNode::setRenderGroupAll()
{
    constexpr int32_t kSceneGroup = 8;
    // In the key layout group 8 sorts behind group 7, the default of a new node, within the same
    // queue. A node below another tabled node may be handled twice, with the same result.
    for (const rs_ptr<RNode>& node : getNodes()) {
        node->setRenderGroup(kSceneGroup);
        for (RNode* child = node->getFirstChild(); child; child = child->getNextSibling())
            child->setRenderGroupRecursive(kSceneGroup);
    }
}

void RSceneNode::setMeshFlagAll(bool on)
{
    // The drawable kinds' flag that the scene's owner switches as a group.
    constexpr uint32_t kMeshFlag = 0x80;
    // The lambda captures nothing and gets the switch through the user pointer, so that it can
    // serve as a tree visitor as well as be called directly.
    const RNode::Visitor mark = [](RNode* node, void* user) -> int32_t {
        const RNodeKind kind = node->getNodeKind();
        if (kind == RNodeKind::kMesh || kind == RNodeKind::kModel || kind == RNodeKind::kParticleEmitter) {
            if (*static_cast<const bool*>(user))
                node->flags |= kMeshFlag;
            else
                node->flags &= ~kMeshFlag;
        }
        return 0;
    };
    for (const rs_ptr<RNode>& node : getNodes()) {
        mark(node.get(), &on);
        for (RNode* child = node->getFirstChild(); child; child = child->getNextSibling()) {
            // Checked here for the direct children, so a child that carries the flag is passed
            // over with its whole subtree.
            if (!(child->flags & kFlagNoPropagation))
                child->forEachNode(mark, &on);
        }
    }
}

bool RSceneNode::makeCloneMap(RNodeCloneMap& map) const
{
    // Leaves one empty slot per table entry, to be filled with the copy of the source at the same
    // position.
    map.copies.assign(nodeTable.size(), nullptr);
    map.sources.clear();
    map.sources.reserve(nodeTable.size());
    for (const RWeakPtr<RNode>& entry : nodeTable)
        map.sources.push_back(entry.lock().get());
    return true;
}

void RSceneNode::applyCloneMap(const RNodeCloneMap& map, RNode& copy) const
{
    RSceneNode& scene = static_cast<RSceneNode&>(copy);
    scene.nodeTable.clear();
    // A node without a copy becomes an empty weak entry, so the name indices behind it stay right.
    for (RNode* node : map.copies)
        scene.nodeTable.push_back(node ? RWeakPtr<RNode>(rs_ptr<RNode>(node)) : RWeakPtr<RNode>());
    // The name table was built from pointers into this block, so the copy shares the block along
    // with the table.
    scene.nameBlock = nameBlock;
    scene.nameTable = nameTable;
}
