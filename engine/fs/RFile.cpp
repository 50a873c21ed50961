#include "engine/fs/RFile.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/core/RSystem.h"
#include "engine/fs/RMemfsArchive.h"
#include "engine/fs/RFileRequest.h"
#include "engine/fs/RFileSystem.h"
#include "engine/fs/RFileThread.h"
#include "engine/fs/RPathResolver.h"
#include "platform/arcade/ArcadeLibrary.h"
#include "platform/sys/SysUtf.h"

namespace {

// The two halves of an operating-system path: the folder of the location
// and the (normalised) engine path below it. For 0xCFFF the base is the
// whole path and there is no engine part.
struct OsPathParts {
    std::u16string base;
    std::u16string enginePath;
    bool isEnginePath = false;
};

bool splitOsPath(const std::u16string& path, uint32_t mode, OsPathParts& parts)
{
    const uint32_t location = RFileMode::location(mode);
    if (location == RFileMode::kOsPath) {
        if (path.empty() || path.find(u'\0') != std::u16string::npos)
            return false;
        parts.base = path;
        return true;
    }
    switch (location) {
    case RFileMode::kRootDefault:
    case RFileMode::kRootRead:
    case RFileMode::kRootReadWrite: {
        const RFileSystem* fs = RFileSystem::instance();
        if (!fs)
            return false;
        parts.base = fs->root();
        break;
    }
    case RFileMode::kAppRoot:
        parts.base = qx::arcadelib::System_getAppRootPath();
        break;
    default:
        return false;
    }
    if (path.empty() || path[0] != u'/')
        return false;
    if (!RPathResolver::normalize(path, parts.enginePath))
        return false;
    parts.isEnginePath = true;
    return true;
}

}

RFile::~RFile()
{
    close();
}

std::u16string RFile::buildOsPath(const std::u16string& path, uint32_t mode)
{
    OsPathParts parts;
    if (!splitOsPath(path, mode, parts))
        return {};
    return parts.base + parts.enginePath;
}

bool RFile::open()
{
    std::lock_guard guard(m_lock);
    if (RFileMode::location(m_mode) == RFileMode::kRootDefault)
        m_mode = RFileMode::make(RFileMode::kRootRead, m_mode & 0xFF);
    OsPathParts parts;
    if (!splitOsPath(m_path, m_mode, parts)) {
        m_error = RFileError::NotFound;
        return false;
    }
    const bool read = (m_mode & RFileMode::kRead) != 0;
    const bool write = (m_mode & RFileMode::kWrite) != 0;
    if ((read && !(m_mode & RFileMode::kPermitRead)) || (write && !(m_mode & RFileMode::kPermitWrite))) {
        m_error = RFileError::Failed;
        return false;
    }
    const bool create = write && (m_mode & RFileMode::kCreate) != 0;
    const std::string base = qx::sys::utf16ToUtf8(parts.base);
    const std::string below = qx::sys::utf16ToUtf8(parts.enginePath);
    qx::sys::SysFileError error = m_handle.open(base + below, read, write, create);
    if (error == qx::sys::SysFileError::NotFound && parts.isEnginePath) {
        std::string found;
        if (RPathResolver::resolve(base, below.substr(1), create, found))
            error = m_handle.open(found, read, write, create);
    }
    if (error != qx::sys::SysFileError::None) {
        m_error = errorFromSystem(error);
        return false;
    }
    error = m_handle.size(m_size);
    if (error != qx::sys::SysFileError::None) {
        m_handle.close();
        m_error = errorFromSystem(error);
        return false;
    }
    return true;
}

bool RFile::reopen(const std::u16string& path, uint32_t mode)
{
    close();
    std::lock_guard guard(m_lock);
    m_path = path;
    m_mode = mode;
    if (!open())
        return false;
    m_state = kIdle;
    return true;
}

void RFile::close()
{
    if (state() == kClosed)
        return;
    waitIo();
    std::lock_guard guard(m_lock);
    m_handle.close();
    m_error = RFileError::None;
    m_state = kClosed;
    m_buffer = nullptr;
    m_bytes = 0;
    m_path.clear();
}

bool RFile::isOpen() const
{
    return state() != kClosed;
}

bool RFile::exists(const std::u16string& path, uint32_t mode)
{
    RFile file;
    return file.reopen(path, mode);
}

bool RFile::read(void* buffer, uint64_t size, int64_t offset, int32_t origin)
{
    if (size == 0)
        return true;
    // Threads sharing one file object (a package loader's body file) take
    // turns, so that each one's wait answers for its own request. The turn
    // is awaited like any other wait, running the caller's queue.
    while (!m_turnLock.try_lock())
        RSystem::sleepPumping(0);
    std::lock_guard turn(m_turnLock, std::adopt_lock);
    requestIo(buffer, size, offset, origin);
    return waitIo();
}

void RFile::requestIo(void* buffer, uint64_t size, int64_t offset, int32_t origin)
{
    // A request queued beside a pending one would have the file thread
    // move the first one's size into the second one's buffer.
    for (;;) {
        {
            std::lock_guard guard(m_lock);
            if (m_state != kQueued && m_state != kExecuting) {
                m_buffer = static_cast<uint8_t*>(buffer);
                m_error = RFileError::None;
                m_bytes = 0;
                if (m_state == kClosed) {
                    m_error = RFileError::Failed;
                    return;
                }
                m_state = kQueued;
                break;
            }
        }
        RSystem::sleepPumping(0);
    }
    const RFileSystem* fs = RFileSystem::instance();
    RFileThread* thread = fs ? fs->fileThread() : nullptr;
    if (!thread) {
        fail(RFileError::Failed);
        return;
    }
    thread->enqueue(this, RFileRequest::kRead, size, offset, origin);
}

bool RFile::waitIo()
{
    for (;;) {
        {
            std::lock_guard guard(m_lock);
            switch (m_state) {
            case kDone:
                return true;
            case kFailed:
            case kClosed:
            case kIdle:
                return false;
            default:
                break;
            }
        }
        RSystem::sleepPumping(0);
    }
}

rs_ptr<RMemBlock> RFile::loadWhole(const RFileLoadOptions& options, const std::u16string& path)
{
    return loadWholeImpl(options, path, RMemBlock_heap::create);
}

rs_ptr<RMemBlock> RFile::loadWholeImpl(const RFileLoadOptions& options, const std::u16string& path,
                                       const RCompressUtil::BlockAllocator& allocate)
{
    const int32_t alignment = options.alignment < 1 ? 1 : options.alignment;
    if (options.document) {
        rs_ptr<RMemBlock> entry = RMemfsArchive::readEntry(options.document, options.bodyFile, allocate, path);
        if (!entry)
            return nullptr;
        const bool aligned = reinterpret_cast<uintptr_t>(entry->data()) % static_cast<uintptr_t>(alignment) == 0;
        if (entry->heapIndex() == options.heapIndex && aligned)
            return entry;
        rs_ptr<RMemBlock> copy = allocate(options.heapIndex, entry->size(), alignment);
        if (!copy)
            return nullptr;
        if (entry->size() > 0)
            std::memcpy(copy->data(), entry->data(), static_cast<size_t>(entry->size()));
        return copy;
    }
    RFile file;
    if (!file.reopen(path, (options.mode & 0xFFFF0000u) | RFileMode::kRead))
        return nullptr;
    const uint64_t size = file.size();
    if (size > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        return nullptr;
    rs_ptr<RMemBlock> block = allocate(options.heapIndex, static_cast<int32_t>(size), (alignment + 3) & ~3);
    if (!block || !file.read(block->data(), size, 0, 0))
        return nullptr;
    return block;
}

RFileError RFile::errorFromSystem(qx::sys::SysFileError error)
{
    switch (error) {
    case qx::sys::SysFileError::None:
        return RFileError::None;
    case qx::sys::SysFileError::NotFound:
        return RFileError::NotFound;
    case qx::sys::SysFileError::AlreadyExists:
        return RFileError::AlreadyExists;
    case qx::sys::SysFileError::DiskFull:
        return RFileError::DiskFull;
    default:
        return RFileError::Failed;
    }
}

void RFile::execute(const RFileRequest& request, bool stopping)
{
    {
        std::lock_guard guard(m_lock);
        m_state = kExecuting;
        m_error = RFileError::None;
    }
    if (request.kind != RFileRequest::kRead && request.kind != RFileRequest::kWrite) {
        fail(RFileError::Failed);
        return;
    }
    qx::sys::SysFileError error =
        m_handle.seek(request.offset, static_cast<qx::sys::SysSeekOrigin>(request.origin));
    if (error != qx::sys::SysFileError::None) {
        fail(errorFromSystem(error));
        return;
    }
    size_t done = 0;
    if (request.kind == RFileRequest::kRead) {
        if (stopping) {
            fail(RFileError::Cancelled);
            return;
        }
        error = m_handle.read(m_buffer, request.size, done);
        std::lock_guard guard(m_lock);
        m_bytes += done;
        if (error != qx::sys::SysFileError::None) {
            fail(errorFromSystem(error));
            return;
        }
        if (done < request.size) {
            fail(RFileError::Failed);
            return;
        }
    } else {
        error = m_handle.write(m_buffer, request.size, done);
        std::lock_guard guard(m_lock);
        m_bytes = done;
        if (error != qx::sys::SysFileError::None) {
            fail(errorFromSystem(error));
            return;
        }
    }
    std::lock_guard guard(m_lock);
    m_state = kDone;
}

void RFile::fail(RFileError error)
{
    std::lock_guard guard(m_lock);
    m_error = error;
    m_state = kFailed;
}

bool RFile::identity(qx::sys::SysPathInfo& out) const
{
    std::lock_guard guard(m_lock);
    return m_state != kClosed && m_handle.info(out) == qx::sys::SysFileError::None;
}

uint32_t RFile::mode() const
{
    std::lock_guard guard(m_lock);
    return m_mode;
}

std::u16string RFile::path() const
{
    std::lock_guard guard(m_lock);
    return m_path;
}

uint64_t RFile::size() const
{
    std::lock_guard guard(m_lock);
    return m_size;
}

RFile::State RFile::state() const
{
    std::lock_guard guard(m_lock);
    return m_state;
}

RFileError RFile::error() const
{
    std::lock_guard guard(m_lock);
    return m_error;
}

uint64_t RFile::bytesTransferred() const
{
    std::lock_guard guard(m_lock);
    return m_bytes;
}
