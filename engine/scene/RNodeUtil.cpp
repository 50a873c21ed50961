/*
 * Turns a general node pointer into one of its concrete class by comparing the node's kind with
 * the kind wanted, without run-time type information. The public casts differ only in class and
 * kind and all go through ofKind. The node headers are needed in full, since static_cast to a
 * derived class requires its definition.
 */
#include "engine/scene/RNodeUtil.h"

#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RBoneMdlNode.h"
#include "engine/scene/RMeshNode.h"
#include "engine/scene/RModelNode.h"
#include "engine/scene/RParticleEmitterNode.h"
#include "engine/scene/RSceneNode.h"

namespace {

// Every node of a kind is built as that kind's class, so the kind byte
// vouches for the cast.
template <typename T>
rs_ptr<T> ofKind(const rs_ptr<RNode>& node, RNodeKind kind)
{
    // The match is exact, so a kScene node gives null from asModelNode, whatever its class derives
    // from.
    return node && node->getNodeKind() == kind ? rs_ptr<T>(static_cast<T*>(node.get())) : nullptr;
}

}

namespace RNodeUtil {

rs_ptr<RMeshNode> asMeshNode(const rs_ptr<RNode>& node)
{
    return ofKind<RMeshNode>(node, RNodeKind::kMesh);
}

rs_ptr<RModelNode> asModelNode(const rs_ptr<RNode>& node)
{
    return ofKind<RModelNode>(node, RNodeKind::kModel);
}

rs_ptr<RBoneMdlNode> asBoneModelNode(const rs_ptr<RNode>& node)
{
    return ofKind<RBoneMdlNode>(node, RNodeKind::kBoneModel);
}

rs_ptr<RParticleEmitterNode> asParticleEmitterNode(const rs_ptr<RNode>& node)
{
    return ofKind<RParticleEmitterNode>(node, RNodeKind::kParticleEmitter);
}

rs_ptr<RSceneNode> asSceneNode(const rs_ptr<RNode>& node)
{
    return ofKind<RSceneNode>(node, RNodeKind::kScene);
}

}
