#include "engine/fs/RDirFileLoader.h"

#include "engine/core/RPathUtil.h"
#include "engine/fs/RFile.h"

RDirFileLoader::RDirFileLoader(const std::u16string& root)
    : m_root(root)
{
}

rs_ptr<RDirFileLoader> RDirFileLoader::create(const std::u16string& root)
{
    return rs_ptr<RDirFileLoader>(new RDirFileLoader(root));
}

std::u16string RDirFileLoader::fullPath(const std::u16string& path) const
{
    return RPathUtil::join(m_root, path, u"/");
}

rs_ptr<RMemBlock> RDirFileLoader::loadFile(const std::u16string& path, int32_t heapIndex, int32_t alignment)
{
    RFileLoadOptions options;
    options.heapIndex = heapIndex;
    options.alignment = alignment;
    options.mode = m_mode;
    return RFile::loadWhole(options, fullPath(path));
}

bool RDirFileLoader::exists(const std::u16string& path)
{
    return RFile::exists(fullPath(path), RFileMode::kReadRoot);
}

rs_ptr<RTexture> RDirFileLoader::loadTexture(uint32_t textureFlags, const std::u16string& path, int32_t)
{
    RFileLoadOptions source;
    source.mode = m_mode;
    return RFile::loadTexture(source, fullPath(path), textureFlags);
}
