// The rxmodel reader on arbitrary bytes, text or binary rson; a document
// that reads is then compacted and merged, as the loaders do with it.
#include <cstddef>
#include <cstdint>

#include "engine/scene/RModelData.h"
#include "tests/fuzz/FuzzBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rs_ptr<RMemBlock> block = qx::fuzz::blockOf(data, size);
    if (!block)
        return 0;
    RModelData model;
    if (!RModelData::readRxmodel(block, model))
        return 0;
    for (const auto& mesh : model.meshes)
        mesh->removeUnusedVertices();
    model.mergeMeshesByMaterial();
    return 0;
}
