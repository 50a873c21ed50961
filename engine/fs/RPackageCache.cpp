/*
 * Keeps one package document in memory, together with the path and file identity it was read
 * under, behind a single lock. open first opens the file and takes its identity from that handle.
 * On a match it hands out the kept document; otherwise it reads the whole file and replaces the
 * kept one.
 */
#include "engine/fs/RPackageCache.h"

#include <cstdint>
#include <limits>
#include <mutex>

#include "engine/fs/RFile.h"
#include "platform/sys/SysFile.h"

namespace {

struct CachedPackage {
    std::mutex lock;
    std::u16string path;
    qx::sys::SysPathInfo identity;
    rs_ptr<RMemBlock> document;
};

CachedPackage& cached()
{
    static CachedPackage c;
    return c;
}

bool sameFile(const qx::sys::SysPathInfo& a, const qx::sys::SysPathInfo& b)
{
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modifiedNs == b.modifiedNs;
}

}

RPackageCache::Package RPackageCache::open(const std::u16string& packagePath)
{
    Package package;
    RFile file;
    if (!file.reopen(packagePath, RFileMode::kReadRoot))
        return package;
    package.exists = true;
    qx::sys::SysPathInfo identity;
    if (!file.identity(identity))
        return package;
    // Keyed by the operating-system path, so that another root is another package.
    const std::u16string osPath = RFile::buildOsPath(packagePath, RFileMode::kReadRoot);
    CachedPackage& c = cached();
    {
        std::lock_guard guard(c.lock);
        if (c.document && c.path == osPath && sameFile(c.identity, identity)) {
            package.document = c.document;
            return package;
        }
    }
    // The block's size is an int32_t, so a larger package is reported as existing with a null
    // document.
    if (identity.size > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        return package;
    rs_ptr<RMemBlock> document = RMemBlock_heap::create(0, static_cast<int32_t>(identity.size), 4);
    if (!document || !file.read(document->data(), identity.size, 0, 0))
        return package;
    package.document = document;
    // The lock is not held during the read, so two threads may both read a package; each returns
    // its own block and the later one stays cached.
    std::lock_guard guard(c.lock);
    c.path = osPath;
    c.identity = identity;
    c.document = std::move(document);
    return package;
}

void RPackageCache::clear()
{
    CachedPackage& c = cached();
    std::lock_guard guard(c.lock);
    c.path.clear();
    c.document = nullptr;
}
