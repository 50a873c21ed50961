#include "engine/fs/RExpandedMemfsFileLoader.h"

#include "engine/fs/RFile.h"
#include "engine/fs/RMemfsArchive.h"

RExpandedMemfsFileLoader::RExpandedMemfsFileLoader(const rs_ptr<RMemBlock>& document)
    : m_document(document)
{
}

rs_ptr<RExpandedMemfsFileLoader> RExpandedMemfsFileLoader::create(const rs_ptr<RMemBlock>& document)
{
    if (!document || RMemfsArchive::hasSeparateBody(document))
        return nullptr;
    return rs_ptr<RExpandedMemfsFileLoader>(new RExpandedMemfsFileLoader(document));
}

rs_ptr<RMemBlock> RExpandedMemfsFileLoader::loadFile(const std::u16string& path, int32_t heapIndex, int32_t alignment)
{
    FileSource source = fileSource(path, heapIndex);
    source.options.alignment = alignment;
    return RFile::loadWhole(source.options, source.path);
}

bool RExpandedMemfsFileLoader::exists(const std::u16string& path)
{
    return RMemfsArchive::exists(m_document, path);
}

RFileLoader::FileSource RExpandedMemfsFileLoader::fileSource(const std::u16string& path, int32_t heapIndex)
{
    FileSource source;
    source.options.heapIndex = heapIndex;
    source.options.mode = 0;
    source.options.document = m_document;
    source.path = path;
    return source;
}
