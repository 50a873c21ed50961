#pragma once

#include "engine/core/RMemBlock.h"

#include <cstring>
#include <vector>

// A heap block holding a copy of the bytes.
inline rs_ptr<RMemBlock> blockOf(const std::vector<uint8_t>& bytes)
{
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(block->data(), bytes.data(), bytes.size());
    return block;
}

// The 16-bit samples of a block.
inline std::vector<int16_t> samplesOf(const RMemBlock& block)
{
    std::vector<int16_t> out(static_cast<size_t>(block.size()) / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(block.data()[2 * i] | (block.data()[2 * i + 1] << 8));
    return out;
}
