// The file layer's material reader hands out textures, which the renderer
// makes: its texture half is defined here.
#include "engine/core/RScopedLock.h"
#include "engine/core/RStringUtil.h"
#include "engine/fs/RFile.h"
#include "engine/fs/RMaterialReader.h"
#include "engine/render/RTexture.h"
#include "engine/render/RTextureServer.h"

namespace {

// Shares textures through the server: a registered one is returned as it is, otherwise the file is
// loaded and registered under its path.
rs_ptr<RTexture> loadEntry(const RMaterialReader::TextureEntry& entry, const RFileLoadOptions& source,
                           RTextureServer* server)
{
    if (!server)
        return RFile::loadTexture(source, entry.path, entry.textureFlags);
    const std::string name = RStringUtil::toAscii(entry.path);
    // The key is the path alone. A texture found here keeps the flags it was loaded with, whatever
    // entry.textureFlags says.
    rs_ptr<RTexture> texture = server->get(name);
    if (texture)
        return texture;
    texture = RFile::loadTexture(source, entry.path, entry.textureFlags);
    // A failed load is not registered, so the next request for the path tries again.
    if (texture)
        server->add(name, texture);
    return texture;
}

} // namespace

std::vector<rs_ptr<RTexture>> RMaterialReader::read(const RJsonValue& material, const std::u16string& baseFolder,
                                                    uint32_t textureFlags, const RFileLoadOptions& source,
                                                    RTextureServer* server)
{
    std::vector<rs_ptr<RTexture>> textures;
    for (const TextureEntry& entry : readEntries(material, baseFolder, textureFlags)) {
        // An empty path or a failed load still adds a null below, so result i belongs to entry i.
        rs_ptr<RTexture> texture = entry.path.empty() ? nullptr : loadEntry(entry, source, server);
        if (texture) {
            // Filter and wrap belong to the texture, not to the entry, so a shared texture ends up
            // with the settings of the last entry read.
            RScopedLock guard(RTexture::lock());
            texture->setFilter(entry.nearest ? RTEXTURE_FILTER_NEAREST : RTEXTURE_FILTER_LINEAR);
            texture->setWrap(static_cast<RTextureWrap>(entry.wrap));
        }
        textures.push_back(std::move(texture));
    }
    return textures;
}
