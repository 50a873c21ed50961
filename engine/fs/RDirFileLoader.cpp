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
    FileSource source = fileSource(path, heapIndex);
    source.options.alignment = alignment;
    return RFile::loadWhole(source.options, source.path);
}

bool RDirFileLoader::exists(const std::u16string& path)
{
    return RFile::exists(fullPath(path), RFileMode::kReadRoot);
}

RFileLoader::FileSource RDirFileLoader::fileSource(const std::u16string& path, int32_t heapIndex)
{
    FileSource source;
    source.options.heapIndex = heapIndex;
    source.options.mode = m_mode;
    source.path = fullPath(path);
    return source;
}
