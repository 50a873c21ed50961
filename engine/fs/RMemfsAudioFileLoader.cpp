/*
 * Hands out a loader only once its package has opened, otherwise null.
 */
#include "engine/fs/RMemfsAudioFileLoader.h"

rs_ptr<RMemfsAudioFileLoader> RMemfsAudioFileLoader::create(const std::u16string& packagePath)
{
    rs_ptr<RMemfsAudioFileLoader> loader(new RMemfsAudioFileLoader());
    if (!loader->open(packagePath))
        return nullptr;
    return loader;
}
