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
    RFileLoadOptions options;
    options.heapIndex = heapIndex;
    options.alignment = alignment;
    options.mode = 0;
    options.document = m_document;
    return RFile::loadWhole(options, path);
}

bool RExpandedMemfsFileLoader::exists(const std::u16string& path)
{
    return RMemfsArchive::exists(m_document, path);
}

rs_ptr<RTexture> RExpandedMemfsFileLoader::loadTexture(uint32_t textureFlags, const std::u16string& path, int32_t)
{
    RFileLoadOptions source;
    source.mode = 0;
    source.document = m_document;
    return RFile::loadTexture(source, path, textureFlags);
}
