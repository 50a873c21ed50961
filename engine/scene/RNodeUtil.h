#pragma once

#include "engine/core/rs_ptr.h"
#include "engine/scene/RNode.h"

class RBoneMdlNode;
class RMeshNode;
class RModelNode;
class RParticleEmitterNode;
class RSceneNode;

// Down-casts by the node-kind byte: the same node when its kind matches,
// else null (also for a null node).
namespace RNodeUtil {

rs_ptr<RMeshNode> asMeshNode(const rs_ptr<RNode>& node);
rs_ptr<RModelNode> asModelNode(const rs_ptr<RNode>& node);
rs_ptr<RBoneMdlNode> asBoneModelNode(const rs_ptr<RNode>& node);
rs_ptr<RParticleEmitterNode> asParticleEmitterNode(const rs_ptr<RNode>& node);
rs_ptr<RSceneNode> asSceneNode(const rs_ptr<RNode>& node);

}
