#pragma once
// The fuzzer's bytes in a heap block of exactly their size, so that a read
// past the end is caught. Null when the heap refuses the block.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/RMemBlock.h"

namespace qx::fuzz {

inline rs_ptr<RMemBlock> blockOf(const uint8_t* data, size_t size, int32_t alignment = 4)
{
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(size), alignment);
    if (block && size)
        std::memcpy(block->data(), data, size);
    return block;
}

} // namespace qx::fuzz
