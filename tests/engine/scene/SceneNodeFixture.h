#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/rs_ptr.h"
#include "engine/scene/RAnimaPrototype.h"
#include "engine/scene/RNode.h"
#include "engine/scene/RSceneNode.h"
#include "engine/scene/RXSceneData.h"

namespace scenetest {

// A node that carries a kind byte whose class is not at hand.
class KindNode : public RNode {
public:
    explicit KindNode(RNodeKind kind) { nodeKind = kind; }
};

// One node of a scene built in code: its alias name, the node (null for a
// description that built none) and the index of its parent item (-1 for
// the scene itself). Items come in pre-order.
struct Item {
    std::u16string name;
    rs_ptr<RNode> node;
    int32_t parent = -1;
};

// What scene instantiation leaves: the nodes under the scene as their
// descriptions lie, each description's builtNode set, the tables built.
struct BuiltScene {
    rs_ptr<RSceneNode> scene;
    rs_ptr<RXSceneData::NodeDesc> root;
    std::vector<rs_ptr<RXSceneData::NodeDesc>> descs;
};

inline BuiltScene buildScene(const std::vector<Item>& items)
{
    BuiltScene b;
    b.scene = rs_ptr<RSceneNode>(new RSceneNode);
    b.root = rs_ptr<RXSceneData::NodeDesc>(new RXSceneData::NodeDesc);
    for (const Item& item : items) {
        rs_ptr<RXSceneData::NodeDesc> desc(new RXSceneData::NodeDesc);
        desc->aliasName = item.name;
        if (item.node)
            desc->builtNode = item.node;
        RXSceneData::NodeDesc& parentDesc = item.parent < 0 ? *b.root : *b.descs[size_t(item.parent)];
        parentDesc.children.push_back(desc);
        RNode* parentNode = item.parent < 0 ? b.scene.get() : items[size_t(item.parent)].node.get();
        if (item.node && parentNode)
            parentNode->addChild(item.node.get());
        b.descs.push_back(desc);
    }
    b.scene->buildNodeTable(b.root);
    return b;
}

inline rs_ptr<RNode> plainNode()
{
    return rs_ptr<RNode>(new RNode);
}

// A track of count keys whose key k sits at x = k.
inline rs_ptr<RNodeUtil::RAnimaOfNode> countingTrack(uint32_t count)
{
    rs_ptr<RNodeUtil::RAnimaOfNode> track(new RNodeUtil::RAnimaOfNode);
    for (uint32_t k = 0; k < count; ++k)
        track->keys.push_back({RVector3(float(k), 0, 0), RVector3(), RVector3(1, 1, 1)});
    return track;
}

// Time mode 5 runs at 30 frames per second.
inline rs_ptr<RNodeUtil::RAnimaPrototype> prototypeOf(
    const std::vector<std::pair<std::u16string, rs_ptr<RNodeUtil::RAnimaOfNode>>>& tracks, int32_t timeMode = 5)
{
    rs_ptr<RNodeUtil::RAnimaPrototype> p(new RNodeUtil::RAnimaPrototype);
    p->build(tracks, timeMode);
    return p;
}

}
