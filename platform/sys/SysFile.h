#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qx::sys {

// What a failed file operation tells its caller; the engine maps these to
// its own error codes.
enum class SysFileError : int32_t {
    None,
    NotFound,
    AlreadyExists,
    DiskFull,
    Other,
};

enum class SysSeekOrigin : int32_t {
    Begin = 0,
    Current = 1,
    End = 2,
};

struct SysPathInfo {
    bool isDirectory = false;
    uint64_t size = 0;
    // Nanoseconds of the last change; with the device and inode they tell
    // whether a file is still the one seen before.
    uint64_t modifiedNs = 0;
    uint64_t device = 0;
    uint64_t inode = 0;
};

// One open file, by descriptor. Paths are UTF-8. Anything but a regular
// file (a folder, a FIFO, a device, a socket) is refused at open, without
// waiting on it, so an open file is always one that reads to its end.
class SysFile {
public:
    SysFile() = default;
    ~SysFile();
    SysFile(const SysFile&) = delete;
    SysFile& operator=(const SysFile&) = delete;

    // write + create truncates or creates; otherwise the file must exist.
    // Neither read nor write opens it for queries (size) only.
    SysFileError open(const std::string& path, bool read, bool write, bool create);
    void close();
    bool isOpen() const { return m_fd >= 0; }

    SysFileError size(uint64_t& out) const;
    SysFileError info(SysPathInfo& out) const;
    SysFileError seek(int64_t offset, SysSeekOrigin origin);
    // Both loop over short transfers until count bytes are done, or (read)
    // the end of the file; done holds the bytes moved even on failure.
    SysFileError read(void* buffer, size_t count, size_t& done);
    SysFileError write(const void* buffer, size_t count, size_t& done);
    // Waits until the file's data and size are on the storage device.
    SysFileError sync();

private:
    int m_fd = -1;
};


SysFileError statPath(const std::string& path, SysPathInfo& info);
SysFileError removeFile(const std::string& path);
SysFileError renameFile(const std::string& from, const std::string& to);
// Puts a folder's entries (a file created or renamed in it) on the storage
// device.
SysFileError syncDirectory(const std::string& path);

// The error of the calling thread's last failed system call.
SysFileError lastFileError();

}
