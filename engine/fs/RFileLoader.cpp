/*
 * Default answers for loaders without packages: no entry, and a close that succeeds.
 */
#include "engine/fs/RFileLoader.h"

rs_ptr<RMemBlock> RFileLoader::readEntryAsync(const std::u16string&)
{
    return nullptr;
}

bool RFileLoader::closeBody()
{
    return true;
}
