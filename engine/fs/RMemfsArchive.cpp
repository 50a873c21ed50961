/*
 * Finds a file inside a package document and returns its bytes. The document is first parsed and
 * checked by readPackage, then findEntry looks up the path. The value found is an index into "bin"
 * when bodies are inline, or an array of offset and size when they lie in the body file. Reading
 * and extracting share entryBody and differ only for the body file, where one waits and inflates
 * and the other just queues the read. Nothing is kept between calls.
 */
#include "engine/fs/RMemfsArchive.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/RPathUtil.h"
#include "engine/data/RJsonUtil.h"
#include "engine/data/RJsonValue.h"
#include "engine/fs/RFile.h"

namespace {

// The result of readPackage. The valid flag is set last, so a package refused halfway may have a
// filled root but must not be used.
struct Package {
    bool valid = false;
    bool separateBody = false;
    int32_t bodyAlignment = 4;
    RJsonValue root;
};

// "@alignBytes" rounded up to a multiple of 4 (the allocator serves any
// such value); 0 for one beyond the limit, which no body should cost.
int32_t bodyAlignment(int32_t alignBytes)
{
    if (alignBytes > RMemfsArchive::kMaxAlignment)
        return 0;
    // Values below 1 count as 1, so 0 gives 4; 5 gives 8 and 4096 stays 4096. The limit test above
    // also keeps the addition from overflowing.
    return (std::max(alignBytes, 1) + 3) & ~3;
}

Package readPackage(const rs_ptr<RMemBlock>& document)
{
    Package package;
    if (!document)
        return package;
    package.root = RJsonUtil::parse(document);
    if (package.root.type() != RJsonValue::Table)
        return package;
    const RJsonValue type = package.root.get(u"@fileType");
    if (type.type() != RJsonValue::String || type.toString() != RMemfsArchive::kFileType)
        return package;
    // Versions up to 102 are accepted; only a newer one is refused.
    if (package.root.get(u"@version").toInt() > RMemfsArchive::kVersion)
        return package;
    // An alignment that is absent or not an integer counts as 1, which becomes 4.
    const RJsonValue align = package.root.get(u"@alignBytes");
    package.bodyAlignment = bodyAlignment(align.type() == RJsonValue::Int ? align.toInt() : 1);
    if (package.bodyAlignment == 0)
        return package;
    package.separateBody = package.root.get(u"hasSeparateBody").toBool();
    package.valid = true;
    return package;
}

// Keys begin with a slash, so "a/b.txt" and "/a/b.txt" both look up "/a/b.txt".
std::u16string entryKey(const std::u16string& path)
{
    return !path.empty() && path[0] == u'/' ? path : u"/" + path;
}

// The member of "path" for the entry, or Null.
RJsonValue findEntry(const Package& package, const std::u16string& entryPath)
{
    const RJsonValue paths = package.root.get(u"path");
    if (entryPath.empty() || paths.type() != RJsonValue::Table)
        return {};
    return paths.get(entryKey(entryPath));
}


// Null and plain blocks come back unchanged, so a failed lookup can be passed straight in.
rs_ptr<RMemBlock> inflateIfRZ(rs_ptr<RMemBlock> block, int32_t alignment, const RMemfsArchive::BlockAllocator& allocate)
{
    if (!block || !RCompressUtil::isRZBlock(block))
        return block;
    return RCompressUtil::uncompressRZBlock(block, true, 0, 0, alignment, allocate);
}

rs_ptr<RMemBlock> inlineBody(const Package& package, const RJsonValue& entry,
                             const RMemfsArchive::BlockAllocator& allocate)
{
    if (entry.type() != RJsonValue::Int)
        return nullptr;
    const RJsonValue body = package.root.get(u"bin").at(entry.toInt());
    if (body.type() != RJsonValue::Binary)
        return nullptr;
    rs_ptr<RMemBlock> block = body.binary();
    // An empty binary carries no block; the empty file it stands for still exists.
    return block ? block : allocate(0, 0, 4);
}

// Checks the entry's range against the body file and makes its block; the
// range comes from outside data, so nothing is allocated for one that the
// body file cannot hold.
rs_ptr<RMemBlock> bodyBlock(const Package& package, const RJsonValue& entry, RFile* bodyFile,
                            const RMemfsArchive::BlockAllocator& allocate, int64_t& offset)
{
    // A third element is tolerated but not read; the first two are offset and size.
    if (entry.type() != RJsonValue::Array || entry.count() < 2 || entry.count() > 3)
        return nullptr;
    const RJsonValue first = entry.at(0);
    const RJsonValue second = entry.at(1);
    if (first.type() != RJsonValue::Int || second.type() != RJsonValue::Int)
        return nullptr;
    offset = first.toInt();
    const int64_t size = second.toInt();
    // Negative values must be refused before the casts below, which would turn them into huge
    // unsigned numbers.
    if (!bodyFile || !bodyFile->isOpen() || offset < 0 || size < 0)
        return nullptr;
    const uint64_t fileSize = bodyFile->size();
    // Subtracting avoids a sum that could wrap, and the first test keeps the subtraction from
    // going below zero. In a file of 100 bytes, offset 90 with size 10 fits and size 11 does not;
    // offset 100 with size 0 is allowed.
    if (static_cast<uint64_t>(offset) > fileSize || static_cast<uint64_t>(size) > fileSize - static_cast<uint64_t>(offset))
        return nullptr;
    return allocate(0, static_cast<int32_t>(size), package.bodyAlignment);
}

// readEntry, or with wait false extract: a body in the body file is then
// only requested, and not inflated.
rs_ptr<RMemBlock> entryBody(const rs_ptr<RMemBlock>& document, RFile* bodyFile,
                            const RMemfsArchive::BlockAllocator& allocate, const std::u16string& entryPath, bool wait)
{
    const Package package = readPackage(document);
    if (!package.valid)
        return nullptr;
    const RJsonValue entry = findEntry(package, entryPath);
    // Inline bodies are already in memory, so the wait flag has no effect and extract inflates
    // them too.
    if (!package.separateBody)
        return inflateIfRZ(inlineBody(package, entry, allocate), 4, allocate);
    int64_t offset = 0;
    rs_ptr<RMemBlock> block = bodyBlock(package, entry, bodyFile, allocate, offset);
    if (!block)
        return nullptr;
    const uint64_t size = static_cast<uint64_t>(block->size());
    if (!wait) {
        // The request holds only a raw pointer, so the caller must keep the returned block alive
        // until waitIo ends.
        bodyFile->requestIo(block->data(), size, offset, 0);
        return block;
    }
    if (!bodyFile->read(block->data(), size, offset, 0))
        return nullptr;
    return inflateIfRZ(std::move(block), package.bodyAlignment, allocate);
}

}

bool RMemfsArchive::hasSeparateBody(const rs_ptr<RMemBlock>& document)
{
    const Package package = readPackage(document);
    return package.valid && package.separateBody;
}

bool RMemfsArchive::bodyPath(const rs_ptr<RMemBlock>& document, const std::u16string& packagePath, RFile& bodyFile)
{
    // Tested before reopen, so a package with inline bodies leaves the caller's file object as it
    // was.
    if (!hasSeparateBody(document))
        return false;
    return bodyFile.reopen(RPathUtil::replaceExtension(packagePath, kBodyExtension), RFileMode::kReadRoot);
}

bool RMemfsArchive::exists(const rs_ptr<RMemBlock>& document, const std::u16string& entryPath)
{
    if (entryPath.empty())
        return false;
    const Package package = readPackage(document);
    // Only the presence of the path is tested, not its body, so readEntry may still return null
    // for an entry that exists.
    return package.valid && findEntry(package, entryPath).type() != RJsonValue::Null;
}

int32_t RMemfsArchive::entryCount(const rs_ptr<RMemBlock>& document)
{
    const Package package = readPackage(document);
    const RJsonValue paths = package.root.get(u"path");
    return package.valid && paths.type() == RJsonValue::Table ? paths.count() : 0;
}

rs_ptr<RMemBlock> RMemfsArchive::readEntry(const rs_ptr<RMemBlock>& document, RFile* bodyFile,
                                           const BlockAllocator& allocate, const std::u16string& entryPath)
{
    return entryBody(document, bodyFile, allocate, entryPath, true);
}

rs_ptr<RMemBlock> RMemfsArchive::extract(const std::u16string& entryPath, const rs_ptr<RMemBlock>& document,
                                         RFile* bodyFile, const BlockAllocator& allocate)
{
    return entryBody(document, bodyFile, allocate, entryPath, false);
}
