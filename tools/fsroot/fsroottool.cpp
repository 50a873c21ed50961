// fsroottool <folder>: writes the synthetic data tree into the folder.
#include "tools/fsroot/FsrootWriter.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fsroottool <folder>\n");
        return 2;
    }
    if (!qx::tools::FsrootWriter::write(argv[1])) {
        std::fprintf(stderr, "fsroottool: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
