#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/core/rs_ptr.h"

namespace qx::test {

// A heap block of exactly these bytes, as a loaded file arrives.
inline rs_ptr<RMemBlock> blockOf(const void* bytes, size_t size)
{
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(size), 4);
    if (size != 0)
        std::memcpy(block->data(), bytes, size);
    return block;
}

inline rs_ptr<RMemBlock> blockOf(std::string_view text)
{
    return blockOf(text.data(), text.size());
}

inline rs_ptr<RMemBlock> blockOf(const std::vector<uint8_t>& bytes)
{
    return blockOf(bytes.data(), bytes.size());
}

} // namespace qx::test
