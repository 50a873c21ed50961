#include "engine/render/RTextureServer.h"
#include "engine/scene/RDaxMdlFile.h"

namespace {

// The server's texture of that name, else the loader's, which the server
// then keeps under the name.
rs_ptr<RTexture> fetch(RTextureServer& server, const std::string& name, void* argument)
{
    rs_ptr<RTexture> texture = server.get(name);
    RDaxTextureLoader loader = RDaxMdlFile::textureLoader();
    if (!texture && loader) {
        texture = loader(name, argument);
        if (texture)
            server.add(name, texture);
    }
    return texture;
}

} // namespace

void RDaxMdlFile::loadTextures(RTextureServer& server, void* loaderArgument)
{
    const size_t count = m_textureNames.size();
    std::vector<bool> needsHighlight(count, false);
    for (const Part& part : m_parts) {
        if (!(part.record.flags & RDaxPartRecord::kHighlight))
            continue;
        for (const RDaxTextureSlot& slot : part.record.slots)
            if (slot.used() && slot.texture < count)
                needsHighlight[slot.texture] = true;
    }
    m_textures.assign(count, TexturePair());
    for (size_t t = 0; t < count; ++t) {
        const std::string& name = m_textureNames[t];
        if (name.empty())
            continue;
        m_textures[t].texture = fetch(server, name, loaderArgument);
        if (needsHighlight[t])
            m_textures[t].highlight = fetch(server, name.substr(0, kHighlightNameLimit) + "_h", loaderArgument);
    }
}

// The first used slot of each texture unit replaces the part's texture; a
// slot naming no texture of the model is passed over.
void RDaxMdlFile::chooseTextures(Part& part) const
{
    bool seen[4] = {};
    for (const RDaxTextureSlot& slot : part.record.slots) {
        if (!slot.used() || seen[slot.unit()] || slot.texture >= m_textures.size())
            continue;
        seen[slot.unit()] = true;
        part.texture = m_textures[slot.texture].texture;
        part.highlight = m_textures[slot.texture].highlight;
        const uint16_t filterBits = slot.flags & 0x0Cu;
        part.filter = filterBits == 8 ? 0 : filterBits == 12 ? 2 : 1;
        part.slotMode = ((slot.flags >> 8) & 3u) == 1;
    }
}
