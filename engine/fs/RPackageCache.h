#pragma once

#include <string>

#include "engine/core/RMemBlock.h"
#include "engine/core/rs_ptr.h"

// The document of the package that a path resolution read last. Every
// resolution still opens the package file; its document is read again
// only when the file is not the one read before (another path, device,
// inode, size or change time; a rewrite in place to the same size within
// the file system's time-stamp granularity goes unseen, which data
// packages, never written while the game runs, do not meet). Loads from
// one package come in runs, and a package holding its bodies inline can be
// large, so re-reading it for each file would make a load cost the whole
// package. Thread-safe.
class RPackageCache {
public:
    struct Package {
        // The package file opens for reading under the file-system root.
        bool exists = false;
        // Null when it exists but cannot be read whole.
        rs_ptr<RMemBlock> document;
    };

    static Package open(const std::u16string& packagePath);
    static void clear();
};
