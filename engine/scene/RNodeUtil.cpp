#include "engine/scene/RNodeUtil.h"

namespace {

rs_ptr<RNode> ofKind(const rs_ptr<RNode>& node, RNodeKind kind)
{
    return node && node->getNodeKind() == kind ? node : nullptr;
}

}

namespace RNodeUtil {

rs_ptr<RNode> asMeshNode(const rs_ptr<RNode>& node)
{
    return ofKind(node, RNodeKind::kMesh);
}

rs_ptr<RNode> asModelNode(const rs_ptr<RNode>& node)
{
    return ofKind(node, RNodeKind::kModel);
}

rs_ptr<RNode> asBoneModelNode(const rs_ptr<RNode>& node)
{
    return ofKind(node, RNodeKind::kBoneModel);
}

rs_ptr<RNode> asParticleEmitterNode(const rs_ptr<RNode>& node)
{
    return ofKind(node, RNodeKind::kParticleEmitter);
}

rs_ptr<RNode> asSceneNode(const rs_ptr<RNode>& node)
{
    return ofKind(node, RNodeKind::kScene);
}

}
