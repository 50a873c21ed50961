/*
 * Lists, creates and removes folders and finds the current one through POSIX calls. Failures
 * become a SysFileError through lastFileError, except for the current folder, where an empty
 * string stands for failure.
 */
#include "platform/sys/SysDirectory.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qx::sys {

SysFileError listDirectory(const std::string& path, std::vector<SysDirEntry>& out)
{
    out.clear();
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return lastFileError();
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        SysDirEntry item;
        item.name = entry->d_name;
        // Some file systems leave d_type unknown, and a link's type says nothing of its target.
        // fstatat with flags 0 follows the link; a dangling one counts as no directory.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat st;
            item.isDirectory = ::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        } else {
            item.isDirectory = entry->d_type == DT_DIR;
        }
        out.push_back(std::move(item));
    }
    ::closedir(dir);
    return SysFileError::None;
}

SysFileError makeDirectory(const std::string& path)
{
    return ::mkdir(path.c_str(), 0755) == 0 ? SysFileError::None : lastFileError();
}

SysFileError removeDirectory(const std::string& path)
{
    return ::rmdir(path.c_str()) == 0 ? SysFileError::None : lastFileError();
}

std::string currentDirectory()
{
    std::string buffer(256, '\0');
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size())) {
            buffer.resize(std::strlen(buffer.c_str()));
            return buffer;
        }
        // ERANGE means the buffer is too small: 256 bytes become 512, then 1024, until the path
        // and its terminator fit.
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

}
