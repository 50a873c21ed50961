// The ".rmdl" reader on any document the JSON layer makes of the bytes,
// under every shader choice it folds.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/app/RKeepAliveList.h"
#include "engine/core/RMemBlock.h"
#include "engine/data/RJsonUtil.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RModelJsonReader.h"
#include "engine/scene/RNode.h"
#include "tests/fuzz/FuzzGlContext.h"

namespace {

constexpr int32_t kShaders[] = {0, 2, 9, 39, 68};

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, int32_t(size), 4);
    if (!block)
        return 0;
    std::copy(data, data + size, block->data());
    {
        const rs_ptr<RNode> parent(new RNode());
        RModelJsonReader::read(kShaders[size % 5], parent, RJsonUtil::parse(block), {});
    }
    RKeepAliveList::releaseIdleAll();
    return 0;
}
