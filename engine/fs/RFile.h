#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "engine/core/RMemBlock.h"
#include "engine/core/rs_ptr.h"
#include "engine/data/RCompressUtil.h"
#include "engine/fs/RFileError.h"
#include "engine/fs/RFileLoadOptions.h"
#include "engine/fs/RFileMode.h"
#include "engine/fs/RResourceTypes.h"
#include "platform/sys/SysFile.h"

struct RFileRequest;

// The engine's file object: an engine path and an open-mode word give an
// operating-system path; reads are executed by the file thread while the
// caller keeps running its own task queue. Held by value; not copyable.
class RFile {
public:
    enum State : int32_t {
        kClosed = 0,
        kIdle = 1,
        kQueued = 2,
        kExecuting = 3,
        kDone = 4,
        kFailed = 5,
    };

    RFile() = default;
    ~RFile();
    RFile(const RFile&) = delete;
    RFile& operator=(const RFile&) = delete;

    // By the mode's location: the file-system root (or the application root
    // for 0xC010) followed by the engine path, which must begin with '/';
    // the path itself for 0xCFFF. Empty for any other location, for an engine
    // path that holds a NUL or climbs above its root through "..", and for
    // root locations before the file system is set up.
    static std::u16string buildOsPath(const std::u16string& path, uint32_t mode);

    // Closes, then opens path with mode; the state becomes idle on success.
    bool reopen(const std::u16string& path, uint32_t mode);
    // Waits for a pending request first.
    void close();
    bool isOpen() const;

    // Whether the file opens with that mode (0x40040001: readable under the
    // file-system root).
    static bool exists(const std::u16string& path, uint32_t mode);

    // Reads size bytes at offset into buffer and waits for them; size 0
    // succeeds at once.
    bool read(void* buffer, uint64_t size, int64_t offset, int32_t origin);
    // Queues a read on the file thread; the buffer must live until waitIo.
    // Waits first while an earlier request of this file is pending.
    void requestIo(void* buffer, uint64_t size, int64_t offset, int32_t origin);
    // Polls until the current request ends, running the calling thread's task
    // queue between polls. True only when it is done.
    bool waitIo();

    // The whole file: the entry's bytes from a package document (copied when
    // they are not in the requested heap or alignment), else the file of
    // the directory tree under the options' location, read with the read
    // bit. Null on any failure, and for a file too large for one block.
    static rs_ptr<RMemBlock> loadWhole(const RFileLoadOptions& options, const std::u16string& path);
    static rs_ptr<RMemBlock> loadWholeImpl(const RFileLoadOptions& options, const std::u16string& path,
                                           const RCompressUtil::BlockAllocator& allocate);
    // The file of the source (heap 0, alignment 4) made into a texture; null
    // when either fails. Defined by the renderer, which makes textures.
    static rs_ptr<RTexture> loadTexture(const RFileLoadOptions& source, const std::u16string& path,
                                        uint32_t textureFlags);

    static RFileError errorFromSystem(qx::sys::SysFileError error);

    // Which file is open, as last changed (device, inode, size, change
    // time); false when closed.
    bool identity(qx::sys::SysPathInfo& out) const;

    uint32_t mode() const;
    std::u16string path() const;
    uint64_t size() const;
    State state() const;
    RFileError error() const;
    uint64_t bytesTransferred() const;

private:
    friend class RFileThread;

    bool open();
    // The thread's side of one request.
    void execute(const RFileRequest& request, bool stopping);
    void fail(RFileError error);

    mutable std::recursive_mutex m_lock;
    // Held by read() from its request to the end of its wait.
    std::recursive_mutex m_turnLock;
    uint32_t m_mode = 0;
    uint8_t* m_buffer = nullptr;
    std::u16string m_path;
    uint64_t m_size = 0;
    State m_state = kClosed;
    RFileError m_error = RFileError::None;
    uint64_t m_bytes = 0;
    qx::sys::SysFile m_handle;
};
