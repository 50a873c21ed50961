/*
 * Swaps the materials of a model's meshes by walking the node tree under its root; a null node, a
 * node of another kind, a model without a root or a missing graphics context ends the call with
 * nothing changed.
 */
#include "layout/LNodeUtil.h"

#include "engine/render/RGraphicContext.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/scene/RMeshNode.h"
#include "engine/scene/RModelNode.h"

void LNodeUtil::resetMaterialToDefault(RNode* node)
{
    const auto* model = dynamic_cast<RModelNode*>(node);
    const RGraphicContext* graphics = RGraphicContext::instance();
    if (!model || !model->getModelRoot() || !graphics)
        return;
    rs_ptr<RMaterial> material = graphics->getDefaultMaterial();
    // The callback captures nothing, so the material reaches it as the address of a local through
    // the user pointer.
    model->getModelRoot()->forEachNode(
        [](RNode* n, void* user) {
            auto* mesh = dynamic_cast<RMeshNode*>(n);
            const rs_ptr<RMaterial> current = mesh ? mesh->getMaterial() : nullptr;
            if (current && (current->type == 2 || current->type == 3))
                mesh->setMaterial(*static_cast<rs_ptr<RMaterial>*>(user));
            return 0;
        },
        &material);
}
