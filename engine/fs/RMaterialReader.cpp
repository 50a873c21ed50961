/*
 * Turns a material's texture array into plain descriptions and loads nothing itself. A path,
 * filter or wrap that is missing or of the wrong type falls back to a default instead of dropping
 * the element, so entry i still belongs to element i of the array.
 */
#include "engine/fs/RMaterialReader.h"

#include "engine/core/RPathUtil.h"
#include "engine/fs/RResourceUtil.h"

std::vector<RMaterialReader::TextureEntry> RMaterialReader::readEntries(const RJsonValue& material,
                                                                        const std::u16string& baseFolder,
                                                                        uint32_t textureFlags)
{
    std::vector<TextureEntry> entries;
    const RJsonValue list = material.get(u"texture");
    if (list.type() != RJsonValue::Array)
        return entries;
    const int32_t count = list.count();
    entries.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const RJsonValue element = list.at(i);
        TextureEntry entry;
        const RJsonValue filePath = element.get(u"filePath");
        if (filePath.type() == RJsonValue::String && filePath.stringLength() > 0) {
            const std::u16string path = filePath.toString();
            entry.path = RPathUtil::isAbsolute(path) ? path : RPathUtil::join(baseFolder, path, u"/");
        }
        const std::u16string extension = RPathUtil::lowerExtension(entry.path);
        // For these two extensions the fixed flags replace the caller's flags; they are not
        // combined with them.
        entry.textureFlags = extension == u".rtex" || extension == u".rtx" ? RResourceUtil::kTextureFlags : textureFlags;
        const RJsonValue filter = element.get(u"filter");
        entry.nearest = filter.type() == RJsonValue::String && filter.toString() == u"NEAREST";
        const RJsonValue wrap = element.get(u"wrap");
        const std::u16string wrapName = wrap.type() == RJsonValue::String ? wrap.toString() : std::u16string();
        // "CLAMP" gives 1 and "MIRROR" 2. Other names, including "clamp" in lower case and the
        // empty name of a non-string, give kRepeat.
        entry.wrap = wrapName == u"CLAMP" ? kClamp : wrapName == u"MIRROR" ? kMirror : kRepeat;
        entries.push_back(std::move(entry));
    }
    return entries;
}
