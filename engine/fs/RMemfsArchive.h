#pragma once

#include <string>

#include "engine/core/RMemBlock.h"
#include "engine/core/rs_ptr.h"
#include "engine/data/RCompressUtil.h"

class RFile;

// Reader of memfs packages: one rson document (text or binary) that holds
// the files of a folder, with the bodies inline in "bin" or in a separate
// ".membody" file beside the package. Every call parses the document again;
// callers that read many entries keep a loader.
class RMemfsArchive {
public:
    static constexpr const char16_t* kFileType = u"qxlib/memfs";
    static constexpr int32_t kVersion = 102;
    static constexpr const char16_t* kBodyExtension = u".membody";
    // Bodies read from a body file are never aligned beyond this; a package
    // with a larger "@alignBytes" reads as empty, like one of another type.
    static constexpr int32_t kMaxAlignment = 4096;

    using BlockAllocator = RCompressUtil::BlockAllocator;

    static bool hasSeparateBody(const rs_ptr<RMemBlock>& document);
    // Opens the body file of a package with separate bodies (the package
    // path with the extension ".membody", mode 0x40040001). False for a
    // package with inline bodies or when the body file does not open.
    static bool bodyPath(const rs_ptr<RMemBlock>& document, const std::u16string& packagePath, RFile& bodyFile);
    static bool exists(const rs_ptr<RMemBlock>& document, const std::u16string& entryPath);
    // The number of entries of the package; 0 for a broken one.
    static int32_t entryCount(const rs_ptr<RMemBlock>& document);
    // The entry's bytes, inflated when they are an RZ block; null for a
    // missing entry, a broken package or a range outside the body file.
    static rs_ptr<RMemBlock> readEntry(const rs_ptr<RMemBlock>& document, RFile* bodyFile,
                                       const BlockAllocator& allocate, const std::u16string& entryPath);
    // As readEntry, but a body in the body file is only requested: the
    // block comes back at once and its bytes are there after
    // RFile::waitIo on the body file succeeds. Such a body is not inflated.
    static rs_ptr<RMemBlock> extract(const std::u16string& entryPath, const rs_ptr<RMemBlock>& document,
                                     RFile* bodyFile, const BlockAllocator& allocate);
};
