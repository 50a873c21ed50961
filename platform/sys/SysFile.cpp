/*
 * Wraps POSIX file descriptors and path calls so that they report a SysFileError. A SysFile owns
 * the descriptor that open stores in m_fd, and the calls that use it answer Other while it is
 * negative. Failed system calls go through lastFileError, which reads errno, so nothing that may
 * change errno can run in between.
 */
#include "platform/sys/SysFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qx::sys {

namespace {

// A path that cannot exist is NotFound, a used-up quota counts as a full disk, and the rest, such
// as a refused permission, ends as Other.
SysFileError fromErrno(int code)
{
    switch (code) {
    case 0:
        return SysFileError::None;
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
        return SysFileError::NotFound;
    case EEXIST:
        return SysFileError::AlreadyExists;
    case ENOSPC:
    case EDQUOT:
        return SysFileError::DiskFull;
    default:
        return SysFileError::Other;
    }
}

void fillInfo(const struct stat& st, SysPathInfo& info)
{
    info.isDirectory = S_ISDIR(st.st_mode);
    info.size = static_cast<uint64_t>(st.st_size);
    // Seconds and nanoseconds join into one count: 2 s and 5 ns give 2000000005.
    info.modifiedNs = static_cast<uint64_t>(st.st_mtim.tv_sec) * 1000000000u + static_cast<uint64_t>(st.st_mtim.tv_nsec);
    info.device = static_cast<uint64_t>(st.st_dev);
    info.inode = static_cast<uint64_t>(st.st_ino);
}

}

SysFileError lastFileError()
{
    return fromErrno(errno);
}

SysFile::~SysFile()
{
    close();
}

SysFileError SysFile::open(const std::string& path, bool read, bool write, bool create)
{
    // The former descriptor is given up first, even if the new open then fails.
    close();
    // Non-blocking only for the open itself: a FIFO or a device named as a
    // file would otherwise block here (or at the first read) for ever.
    int flags = O_CLOEXEC | O_NONBLOCK;
    flags |= read && write ? O_RDWR : (write ? O_WRONLY : O_RDONLY);
    // create has no effect without write, since both are needed here.
    if (write && create)
        flags |= O_CREAT | O_TRUNC;
    int fd;
    do
        fd = ::open(path.c_str(), flags, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return lastFileError();
    struct stat st;
    const int status = ::fcntl(fd, F_GETFL);
    // fstat looks at the opened descriptor rather than the path, so the file checked is the file
    // kept even if the path is replaced meanwhile. Clearing O_NONBLOCK returns later transfers to
    // blocking mode.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || status < 0 ||
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return SysFileError::Other;
    }
    // Set only after the checks pass, so a failed open leaves the object closed.
    m_fd = fd;
    return SysFileError::None;
}

void SysFile::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        // The -1 makes a second close, such as the destructor's, do nothing.
        m_fd = -1;
    }
}

SysFileError SysFile::size(uint64_t& out) const
{
    struct stat st;
    if (m_fd < 0)
        return SysFileError::Other;
    if (::fstat(m_fd, &st) != 0)
        return lastFileError();
    out = static_cast<uint64_t>(st.st_size);
    return SysFileError::None;
}

SysFileError SysFile::info(SysPathInfo& out) const
{
    struct stat st;
    if (m_fd < 0)
        return SysFileError::Other;
    if (::fstat(m_fd, &st) != 0)
        return lastFileError();
    fillInfo(st, out);
    return SysFileError::None;
}

SysFileError SysFile::seek(int64_t offset, SysSeekOrigin origin)
{
    static constexpr int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    // The enum's value indexes whence, so both must keep the same order.
    const auto index = static_cast<int32_t>(origin);
    if (m_fd < 0 || index < 0 || index > 2)
        return SysFileError::Other;
    if (::lseek(m_fd, static_cast<off_t>(offset), whence[index]) < 0)
        return lastFileError();
    return SysFileError::None;
}

SysFileError SysFile::read(void* buffer, size_t count, size_t& done)
{
    done = 0;
    if (m_fd < 0)
        return SysFileError::Other;
    auto* out = static_cast<uint8_t*>(buffer);
    while (done < count) {
        // Asks for the remainder: if 60 of 100 bytes arrived, the next read wants 40 at out + 60.
        const ssize_t got = ::read(m_fd, out + done, count - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return lastFileError();
        }
        // The end of the file is no error: the result is None with done below count, so callers
        // compare the two to notice a short read.
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return SysFileError::None;
}

SysFileError SysFile::write(const void* buffer, size_t count, size_t& done)
{
    done = 0;
    if (m_fd < 0)
        return SysFileError::Other;
    const auto* in = static_cast<const uint8_t*>(buffer);
    while (done < count) {
        const ssize_t put = ::write(m_fd, in + done, count - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return lastFileError();
        }
        // Without this exit, a write that moves nothing and reports no error would repeat for
        // ever.
        if (put == 0)
            return SysFileError::DiskFull;
        done += static_cast<size_t>(put);
    }
    return SysFileError::None;
}

SysFileError SysFile::sync()
{
    if (m_fd < 0)
        return SysFileError::Other;
    return ::fsync(m_fd) == 0 ? SysFileError::None : lastFileError();
}

SysFileError statPath(const std::string& path, SysPathInfo& info)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return lastFileError();
    fillInfo(st, info);
    return SysFileError::None;
}

SysFileError removeFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0 ? SysFileError::None : lastFileError();
}

SysFileError renameFile(const std::string& from, const std::string& to)
{
    // An existing file at the new name is replaced; a move to another file system fails as Other.
    return std::rename(from.c_str(), to.c_str()) == 0 ? SysFileError::None : lastFileError();
}

SysFileError syncDirectory(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return lastFileError();
    // The result is taken before close, which may change errno.
    const SysFileError result = ::fsync(fd) == 0 ? SysFileError::None : lastFileError();
    ::close(fd);
    return result;
}

}
