#pragma once

#include "engine/core/rs_ptr.h"
#include "engine/scene/RNode.h"

// Down-casts by the node-kind byte: the same node when its kind matches,
// else null (also for a null node).
namespace RNodeUtil {

rs_ptr<RNode> asMeshNode(const rs_ptr<RNode>& node);
rs_ptr<RNode> asModelNode(const rs_ptr<RNode>& node);
rs_ptr<RNode> asBoneModelNode(const rs_ptr<RNode>& node);
rs_ptr<RNode> asParticleEmitterNode(const rs_ptr<RNode>& node);
rs_ptr<RNode> asSceneNode(const rs_ptr<RNode>& node);

}
