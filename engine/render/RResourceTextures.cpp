// The file layer's texture and image-reader functions, which it declares
// and the renderer defines, as only the renderer makes textures.
#include "engine/fs/RFile.h"
#include "engine/fs/RFileLoader.h"
#include "engine/fs/RResourceUtil.h"
#include "engine/render/RImageFileReader.h"
#include "engine/render/RTexture.h"

rs_ptr<RTexture> RFile::loadTexture(const RFileLoadOptions& source, const std::u16string& path, uint32_t textureFlags)
{
    // A copy, because the caller's options are const and the heap index and alignment are set here
    // whatever the caller chose.
    RFileLoadOptions options = source;
    options.heapIndex = 0;
    options.alignment = 4;
    const rs_ptr<RMemBlock> bytes = loadWhole(options, path);
    if (!bytes)
        return nullptr;
    return RResourceUtil::createTextureFromMemBlock(bytes, textureFlags);
}

rs_ptr<RTexture> RFileLoader::loadTexture(uint32_t textureFlags, const std::u16string& path, int32_t heapIndex)
{
    // fileSource turns the path into load options and a path of its own, and RFile::loadTexture
    // takes both.
    const FileSource source = fileSource(path, heapIndex);
    return RFile::loadTexture(source.options, source.path, textureFlags);
}

rs_ptr<RTexture> RResourceUtil::loadTexture(const std::u16string& prefix, const std::u16string& path)
{
    const rs_ptr<RMemBlock> bytes = loadTextureFile(prefix, path);
    // A file that did not load stops here, as createTextureFromMemBlock hands its block on without
    // a null test.
    return bytes ? createTextureFromMemBlock(bytes, kTextureFlags) : nullptr;
}

rs_ptr<RTexture> RResourceUtil::createTextureFromMemBlock(const rs_ptr<RMemBlock>& block, uint32_t textureFlags)
{
    rs_ptr<RTexture> texture(new RTexture());
    // On failure the new texture goes with its only local reference, so the caller gets a loaded
    // texture or null.
    if (!texture->loadImage(block, textureFlags, true))
        return nullptr;
    return texture;
}

rs_ptr<RImageFileReader> RResourceUtil::openImageReader(const rs_ptr<RMemBlock>& block)
{
    return RImageFileReader::create(block);
}
