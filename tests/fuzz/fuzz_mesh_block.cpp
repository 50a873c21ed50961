// Packed mesh blocks on arbitrary bytes: the parts its groups list, as the
// effect loader builds one, then every part of the first 32 under one root.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/app/RKeepAliveList.h"
#include "engine/scene/RMeshBuildUtil.h"
#include "engine/scene/RNode.h"
#include "tests/fuzz/FuzzGlContext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so that a read past the end is caught.
    const std::vector<uint8_t> block(data, data + size);
    RMeshBuildUtil::BuildContext context;
    if (context.open(block.data(), block.size())) {
        rs_ptr<RNode> root = new RNode();
        RMeshBuildUtil::buildGroups(context, root.get(), true);
        for (uint16_t part = 0; part < 32; ++part)
            RMeshBuildUtil::buildMeshNodes(context, root.get(), part, true);
    }
    RKeepAliveList::releaseIdleAll();
    return 0;
}
