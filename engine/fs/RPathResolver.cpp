/*
 * Turns engine paths into real file paths in two independent steps. normalize works on the text
 * alone and removes ".", ".." and doubled separators. resolve then walks the result below a base
 * folder one component at a time, asking the file system for the exact name first and a folder
 * listing only when that fails. The listings live in one process-wide map behind a lock, which
 * findInFolder holds while it searches, checks and rescans.
 */
#include "engine/fs/RPathResolver.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "platform/sys/SysDirectory.h"
#include "platform/sys/SysFile.h"

namespace {

// A folder's sorted names and its change time when they were read.
struct Listing {
    uint64_t modifiedNs = 0;
    std::vector<std::string> names;
};

struct ListingCache {
    std::mutex lock;
    std::map<std::string, Listing> folders;
};

ListingCache& cache()
{
    static ListingCache c;
    return c;
}

// Compares byte by byte and folds only A to Z, so in UTF-8 names every byte of a non-ASCII
// character must match exactly. Folding never changes a length, which is why unequal sizes can be
// refused at once.
bool equalsIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

// Gives 0 when the folder cannot be examined. A missing folder is therefore cached as an empty
// listing with time 0, and later lookups fail without a new scan until the folder appears and its
// time differs.
uint64_t folderChangeTime(const std::string& folder)
{
    qx::sys::SysPathInfo info;
    return qx::sys::statPath(folder, info) == qx::sys::SysFileError::None ? info.modifiedNs : 0;
}

Listing scan(const std::string& folder)
{
    Listing listing;
    // The time is taken before the names are read. If the folder changes in between, the stored
    // time is the older one and the next miss scans again; taken afterwards, it could hide that
    // change for good.
    listing.modifiedNs = folderChangeTime(folder);
    std::vector<qx::sys::SysDirEntry> entries;
    if (qx::sys::listDirectory(folder, entries) == qx::sys::SysFileError::None) {
        for (auto& entry : entries)
            listing.names.push_back(std::move(entry.name));
        // Sorted, so that of two names that differ only in case the same one wins every time.
        std::sort(listing.names.begin(), listing.names.end());
    }
    return listing;
}

bool findInListing(const std::vector<std::string>& names, const std::string& name, std::string& found)
{
    for (const auto& candidate : names) {
        if (equalsIgnoringCase(candidate, name)) {
            found = candidate;
            return true;
        }
    }
    return false;
}

bool findInFolder(const std::string& folder, const std::string& name, std::string& found)
{
    ListingCache& c = cache();
    std::lock_guard guard(c.lock);
    auto it = c.folders.find(folder);
    if (it != c.folders.end()) {
        if (findInListing(it->second.names, name, found))
            return true;
        // Entries come and go with the folder's change time: only a folder
        // changed since its scan can have gained the name.
        if (folderChangeTime(folder) == it->second.modifiedNs)
            return false;
    }
    // Reached when the folder is not cached yet or has changed since its scan; the new listing
    // replaces the old one under the same key.
    Listing& listing = c.folders[folder];
    listing = scan(folder);
    return findInListing(listing.names, name, found);
}

bool exists(const std::string& path)
{
    qx::sys::SysPathInfo info;
    return qx::sys::statPath(path, info) == qx::sys::SysFileError::None;
}

}

bool RPathResolver::normalize(const std::u16string& enginePath, std::u16string& out)
{
    // The operating system reads a path only up to its first NUL, so a longer name would silently
    // become another file.
    if (enginePath.find(u'\0') != std::u16string::npos)
        return false;
    std::vector<std::u16string> parts;
    size_t start = 0;
    // The condition allows start to equal the size, so a trailing '/' gives a last empty part:
    // "a//" becomes the parts "a" and "" and comes out as "a/". A leading '/' likewise gives an
    // empty first part that stands for the root.
    while (start <= enginePath.size()) {
        size_t end = enginePath.find(u'/', start);
        if (end == std::u16string::npos)
            end = enginePath.size();
        std::u16string part = enginePath.substr(start, end - start);
        // An empty part between two others is dropped: "a//b" is "a/b", as
        // the operating system reads it.
        const bool doubledSeparator = part.empty() && start != 0 && end != enginePath.size();
        if (part == u"..") {
            // An empty part at the back can only be the root, since a doubled separator is never
            // stored; "/.." is refused here just as ".." is.
            if (parts.empty() || parts.back().empty())
                return false;
            parts.pop_back();
        } else if (part != u"." && !doubledSeparator) {
            parts.push_back(std::move(part));
        }
        start = end + 1;
    }
    out.clear();
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += u'/';
        out += parts[i];
    }
    // When ".." or "." has used up every named part, as in "/a/..", the joined text is empty
    // although the path means the root.
    if (out.empty() && !enginePath.empty())
        out.push_back(u'/');
    return true;
}

bool RPathResolver::resolve(const std::string& base, const std::string& relative, bool allowNewLeaf,
                            std::string& out)
{
    std::string current = base;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos)
            end = relative.size();
        const std::string part = relative.substr(start, end - start);
        const bool last = end == relative.size();
        start = end + 1;
        // Empty parts add nothing, except that a trailing '/' is carried over to the result.
        if (part.empty()) {
            if (last)
                current += '/';
            continue;
        }
        // Built on the folder as already matched, so with "Data" on disk, "data/x.bin" looks for
        // x.bin inside "Data".
        const std::string exact = current + "/" + part;
        std::string found;
        if (exists(exact))
            current = exact;
        else if (findInFolder(current, part, found))
            current += "/" + found;
        else if (last && allowNewLeaf)
            current = exact;
        else
            return false;
    }
    out = std::move(current);
    return true;
}

void RPathResolver::clearCache()
{
    ListingCache& c = cache();
    std::lock_guard guard(c.lock);
    c.folders.clear();
}
