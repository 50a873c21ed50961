#include "engine/fs/RMemfsAudioFileLoader.h"

rs_ptr<RMemfsAudioFileLoader> RMemfsAudioFileLoader::create(const std::u16string& packagePath)
{
    rs_ptr<RMemfsAudioFileLoader> loader(new RMemfsAudioFileLoader());
    if (!loader->open(packagePath))
        return nullptr;
    return loader;
}

rs_ptr<RMemBlock> RMemfsAudioFileLoader::loadFile(const std::u16string& path, int32_t heapIndex, int32_t alignment)
{
    return RFile::loadWhole(source(heapIndex, alignment), path);
}
