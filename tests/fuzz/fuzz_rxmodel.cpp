// The rxmodel reader on arbitrary bytes, text or binary rson; a document
// that reads is then compacted and merged, as the loaders do with it.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/RMemBlock.h"
#include "engine/scene/RModelData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size heap block, so that a read past the end is caught.
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(size), 4);
    if (!block)
        return 0;
    if (size)
        std::memcpy(block->data(), data, size);
    RModelData model;
    if (!RModelData::readRxmodel(block, model))
        return 0;
    for (const auto& mesh : model.meshes)
        mesh->removeUnusedVertices();
    model.mergeMeshesByMaterial();
    return 0;
}
