// The file layer's entries for models and scenes. The model and scene
// readers are not there yet: every load fails.
#include "engine/fs/RFileLoader.h"
#include "engine/fs/RResourceUtil.h"
#include "engine/scene/RNode.h"

bool RFileLoader::loadModel(RModelRequest&)
{
    return false;
}

rs_ptr<RNode> RFileLoader::loadScene(const std::u16string&, const RSceneOptions&)
{
    return nullptr;
}

rs_ptr<RNode> RResourceUtil::loadScene(const std::u16string&, const std::u16string&, int32_t, const RSceneOptions&)
{
    return nullptr;
}
