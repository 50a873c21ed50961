/*
 * Sets each live emitter's follow flag from its tabled name: a name starting with "-c-" follows,
 * any other, even an empty one, does not.
 */
#include "engine/scene/RNodeUtil.h"
#include "engine/scene/RParticleEmitterNode.h"
#include "engine/scene/RSceneNode.h"

void RSceneNode::applyEmitterFollowFlags(const rs_ptr<RXSceneData::NodeDesc>&)
{
    for (const rs_ptr<RNode>& node : getNodes()) {
        const rs_ptr<RNode> emitter = RNodeUtil::asParticleEmitterNode(node);
        if (emitter)
            static_cast<RParticleEmitterNode&>(*emitter).setFollowEmitter(getNodeName(emitter).starts_with(u"-c-"));
    }
}
