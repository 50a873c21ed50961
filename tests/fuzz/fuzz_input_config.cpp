// "joystick.ini" on arbitrary bytes: the document reader, then the
// configuration applied to a default input.
#include <cstddef>
#include <cstdint>

#include "engine/core/RMemBlock.h"
#include "engine/data/RJsonUtil.h"
#include "engine/input/RDefaultInput.h"
#include "engine/input/RInputConfig.h"
#include "engine/input/RInputManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static RInputManager manager;
    static RDefaultInput input;
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(size), 4);
    if (size > 0)
        std::copy(data, data + size, block->data());
    RInputConfig::parse(RJsonUtil::parse(block));
    return 0;
}
