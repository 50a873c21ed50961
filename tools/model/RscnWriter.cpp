/*
 * Copies the scene, under its fixed name, and then the other files into a memfs writer without RZ
 * packing; the blocks must not be null.
 */
#include "tools/model/RscnWriter.h"

namespace {

std::vector<uint8_t> bytesOf(const rs_ptr<RMemBlock>& block)
{
    return std::vector<uint8_t>(block->data(), block->data() + block->size());
}

}

RMemfsWriter RscnWriter::package(const rs_ptr<RMemBlock>& scene, const std::vector<File>& files)
{
    RMemfsWriter writer;
    writer.add(u"/index.rxscene", bytesOf(scene));
    for (const File& file : files)
        writer.add(file.first, bytesOf(file.second));
    return writer;
}
