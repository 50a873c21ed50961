/*
 * Works from the meshes rather than from the texture list, so a texture that no mesh reaches is
 * not requested. The record itself marks the work as done: once its texture is set, later meshes
 * that share it and later calls pass over it. A record whose load failed stays empty and is tried
 * again for the next mesh that names it.
 */
#include "engine/scene/RModelTextures.h"

#include "engine/core/RPathUtil.h"
#include "engine/core/RScopedLock.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RModelData.h"

namespace RModelTextures {

void load(RModelData& model, const std::u16string& directory, bool rtx, const Loader& loader)
{
    for (const auto& mesh : model.meshes) {
        if (mesh->materialIndex < 0 || size_t(mesh->materialIndex) >= model.materials.size())
            continue;
        const RModelData::Material& material = *model.materials[size_t(mesh->materialIndex)];
        if (material.textureCount <= 0)
            continue;
        const int32_t textureId = material.textureIds[0];
        if (textureId < 0 || size_t(textureId) >= model.textures.size())
            continue;
        RModelData::Texture& entry = *model.textures[size_t(textureId)];
        if (entry.texture)
            continue;
        if (entry.name.empty()) {
            if (const RGraphicContext* context = RGraphicContext::instance())
                entry.texture = context->getBlackTexture();
            continue;
        }
        std::u16string path =
            RPathUtil::isAbsolute(entry.name) ? entry.name : RPathUtil::join(directory, entry.name, u"/");
        if (rtx)
            path = RPathUtil::join(RPathUtil::directory(path), RPathUtil::baseName(path), u"/") + u".rtx";
        entry.texture = loader(path);
        if (!entry.texture)
            continue;
        // Taken only once the loader has returned, so this function does not hold the texture lock
        // during a load.
        RScopedLock guard(RTexture::lock());
        entry.texture->setFilter(RTextureFilter(entry.filter));
        entry.texture->setWrap(RTextureWrap(entry.wrap));
    }
}

}
