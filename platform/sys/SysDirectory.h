#pragma once

#include <string>
#include <vector>

#include "platform/sys/SysFile.h"

namespace qx::sys {

struct SysDirEntry {
    std::string name;
    bool isDirectory = false;
};

// The entries of a folder (UTF-8 names, without "." and ".."), in the
// order the kernel gives them.
SysFileError listDirectory(const std::string& path, std::vector<SysDirEntry>& out);

// One folder; an existing one is AlreadyExists.
SysFileError makeDirectory(const std::string& path);
SysFileError removeDirectory(const std::string& path);

// The process's current directory, whole, however long; empty when it
// cannot be read (a removed folder).
std::string currentDirectory();

}
