// The rxanima reader on any document the JSON layer makes of the bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/core/RMemBlock.h"
#include "engine/data/RJsonUtil.h"
#include "engine/scene/RAnimaPrototype.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, int32_t(size), 4);
    if (!block)
        return 0;
    std::copy(data, data + size, block->data());
    RNodeUtil::RAnimaPrototype::NamedList list;
    RNodeUtil::RAnimaPrototype::read(list, RJsonUtil::parse(block));
    return 0;
}
