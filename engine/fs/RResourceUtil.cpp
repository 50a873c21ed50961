/*
 * Loads files by engine path, choosing between a memfs package and the directory tree. Each lookup
 * with a prefix goes through findPackage, which works out the package's name from the path, gets
 * its document from RPackageCache and returns a PackageLookup good for that one call. The callers
 * differ in what they do when the package lacks the entry: loadFileRecursive goes on to the
 * directory tree, while exists and loadTextureFile stop there. loadFile, loadJson and findSpecFile
 * are built on these.
 */
#include "engine/fs/RResourceUtil.h"

#include <algorithm>
#include <memory>

#include "engine/core/RPathUtil.h"
#include "engine/data/RJsonUtil.h"
#include "engine/fs/RFile.h"
#include "engine/fs/RMemfsArchive.h"
#include "engine/fs/RPackageCache.h"

namespace {

// The package that may stand for the first folder after the prefix, for one
// call. A package that exists but cannot be read counts as one without the
// entry.
struct PackageLookup {
    // Kept apart from document, because a package that exists but could not be read still rules
    // out the directory tree in exists and loadTextureFile.
    bool packageExists = false;
    rs_ptr<RMemBlock> document;
    // Null when the bodies are inline or the body file did not open; load then passes null on. The
    // lookup owns the file, so it must live until the load returns.
    std::unique_ptr<RFile> bodyFile;
    std::u16string innerPath;

    bool holds() const { return document && RMemfsArchive::exists(document, innerPath); }

    rs_ptr<RMemBlock> load(int32_t heapIndex) const
    {
        RFileLoadOptions options;
        options.heapIndex = heapIndex;
        options.alignment = 4;
        options.document = document;
        options.bodyFile = bodyFile.get();
        return RFile::loadWhole(options, innerPath);
    }
};

PackageLookup findPackage(const std::u16string& prefix, const std::u16string& path)
{
    // With prefix "/spec_win/" and path "/spec_win/chara/a.bin", rest is "chara/a.bin", the
    // package is "/spec_win/chara.memfs" and the inner path is "/a.bin", keeping its leading '/'.
    PackageLookup lookup;
    if (path.size() < prefix.size() || path.compare(0, prefix.size(), prefix) != 0)
        return lookup;
    // Cut at '/' and kept whole, as the directory tree reads the path ('\'
    // is part of a Linux name), so the package is always a file in the
    // prefix's folder: none nested deeper, none above it.
    const std::u16string rest = path.substr(prefix.size());
    // A prefix given without its last '/' leaves one at the front of rest, so leading separators
    // are skipped. If nothing else remains, start becomes the size and the check below ends the
    // search.
    const size_t start = std::min(rest.find_first_not_of(u'/'), rest.size());
    const size_t end = rest.find(u'/', start);
    // Without a '/' after the first part the path names a file directly in the prefix's folder,
    // and no package can stand for it.
    if (start >= rest.size() || end == std::u16string::npos)
        return lookup;
    const std::u16string part = rest.substr(start, end - start);
    if (part == u"." || part == u"..")
        return lookup;
    std::u16string packagePath = prefix;
    if (packagePath.empty() || packagePath.back() != u'/')
        packagePath.push_back(u'/');
    packagePath += part + u".memfs";
    RPackageCache::Package package = RPackageCache::open(packagePath);
    if (!package.exists)
        return lookup;
    lookup.packageExists = true;
    lookup.innerPath = rest.substr(end);
    lookup.document = std::move(package.document);
    if (lookup.document && RMemfsArchive::hasSeparateBody(lookup.document)) {
        lookup.bodyFile = std::make_unique<RFile>();
        if (!RMemfsArchive::bodyPath(lookup.document, packagePath, *lookup.bodyFile))
            lookup.bodyFile.reset();
    }
    return lookup;
}

}

rs_ptr<RMemBlock> RResourceUtil::loadFileRecursive(const std::u16string& prefix, const std::u16string& path,
                                                   int32_t heapIndex)
{
    const PackageLookup package = findPackage(prefix, path);
    // Once the package holds the entry its result is final: if the load fails, null is returned
    // and the directory tree is not tried.
    if (package.holds())
        return package.load(heapIndex);
    RFileLoadOptions options;
    options.heapIndex = heapIndex;
    options.alignment = 4;
    options.mode = RFileMode::kLoader;
    return RFile::loadWhole(options, path);
}

rs_ptr<RMemBlock> RResourceUtil::loadFile(const std::u16string& prefix, const std::u16string& path,
                                          int32_t heapIndex)
{
    return loadFileRecursive(prefix, path, heapIndex);
}

bool RResourceUtil::exists(const std::u16string& prefix, const std::u16string& path)
{
    const PackageLookup package = findPackage(prefix, path);
    if (package.packageExists)
        return package.holds();
    return RFile::exists(path, RFileMode::kReadRoot);
}

RJsonValue RResourceUtil::loadJson(const std::u16string& prefix, const std::u16string& path)
{
    const rs_ptr<RMemBlock> block = loadFile(prefix, path, 0);
    if (!block)
        return {};
    return RJsonUtil::parse(block);
}

rs_ptr<RMemBlock> RResourceUtil::loadTextureFile(const std::u16string& prefix, const std::u16string& path)
{
    const PackageLookup package = findPackage(prefix, path);
    // A loose file in the directory tree is never used while the package exists, even when the
    // entry is missing.
    if (package.packageExists)
        return package.holds() ? package.load(0) : nullptr;
    if (!RFile::exists(path, RFileMode::kReadRoot))
        return nullptr;
    RFileLoadOptions source;
    source.mode = RFileMode::kLoader;
    return RFile::loadWhole(source, path);
}

std::u16string RResourceUtil::scriptPath(const std::u16string& name)
{
    return RPathUtil::normalize(u"/common/script_tat/opx3/" + name);
}

std::u16string RResourceUtil::findSpecFile(const std::u16string& path, const std::u16string& referencePath)
{
    const std::u16string beside = RPathUtil::join(RPathUtil::directory(referencePath), RPathUtil::fileName(path), u"/");
    if (exists(kSpecPrefix, path))
        return path;
    if (!beside.empty() && exists(kSpecPrefix, beside))
        return beside;
    // These two tests are not repeats of the ones above. The prefixed exists answers false when a
    // package lacks the file, even if the same path lies in the directory tree, and only this
    // unprefixed test finds it there.
    if (RFile::exists(path, RFileMode::kReadRoot))
        return path;
    if (!beside.empty() && RFile::exists(beside, RFileMode::kReadRoot))
        return beside;
    return {};
}
