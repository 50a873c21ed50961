/*
 * Fills a folder through DataTreeBuilder and reports its error on stderr.
 */
#include "tools/fsroot/FsrootWriter.h"

#include "tools/datatree/DataTreeBuilder.h"

#include <cstdio>
#include <string>

namespace qx::tools {

uint32_t FsrootWriter::buttonColour(int32_t glyph)
{
    // Glyph 3 gives 0xFF000035; from glyph 32 on the sum outgrows the low byte.
    return 0xFF000000u | static_cast<uint32_t>(0x20 + glyph * 7);
}

bool FsrootWriter::write(const std::filesystem::path& root)
{
    std::string error;
    if (DataTreeBuilder(QX_DATA_SOURCES).buildAll(root, error))
        return true;
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
}

}
