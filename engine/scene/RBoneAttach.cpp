/*
 * Binds bones to scene nodes by name and takes the scene as the root their matrices are relative
 * to.
 */
#include "engine/scene/RBone.h"
#include "engine/scene/RSceneNode.h"

void RBone::attachToScene(RSceneNode& scene)
{
    if (boneCount == 0 || !boneData)
        return;
    boneNodes.resize(size_t(boneCount));
    skinMatrices.resize(size_t(boneCount));
    for (int32_t i = 0; i < boneCount; ++i) {
        const size_t b = size_t(i);
        // A bone without a name entry gets no node, and update then keeps its matrix at identity.
        boneNodes[b] = b < boneData->names.size() ? scene.findNode(boneData->names[b]) : nullptr;
        skinMatrices[b].setIdentity();
    }
    root = rs_ptr<RNode>(&scene);
}
