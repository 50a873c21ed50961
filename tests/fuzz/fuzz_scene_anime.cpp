// SceneAnimeDef documents on arbitrary bytes (JSON text or binary rson):
// loaded for a scene of a plain node and a model node, then stepped 40
// times, which samples every channel across and past its key arrays.
#include <cstddef>
#include <cstdint>

#include "engine/data/RJsonUtil.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RMeshNode.h"
#include "engine/scene/RModelNode.h"
#include "layout/LNodeBehavior_sceneNodeAnime.h"
#include "tests/engine/scene/SceneNodeFixture.h"
#include "tests/fuzz/FuzzBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rs_ptr<RMemBlock> block = qx::fuzz::blockOf(data, size);
    const RJsonValue document = RJsonUtil::parse(block);

    rs_ptr<RNode> modelRoot = new RNode();
    modelRoot->addChild(rs_ptr<RMeshNode>(new RMeshNode()).get());
    rs_ptr<RNode> model = new RModelNode(modelRoot);
    rs_ptr<RNode> plain = new RNode();
    const rs_ptr<RSceneNode> scene =
        scenetest::buildScene({{u"model", model, -1}, {u"plain", plain, -1}}).scene;
    if (LNodeBehavior_sceneNodeAnime::loadDefs(scene, document))
        for (int i = 0; i < 40; ++i)
            LNodeBehavior::stepAll();
    LNodeBehavior::deleteAll();
    return 0;
}
