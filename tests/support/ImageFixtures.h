#pragma once
// Helpers of the image tests: file bytes in memory blocks, and small
// deterministic pixel patterns. Header-only: the tests that use it link the
// engine libraries themselves.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/render/RImageDesc.h"

namespace qx::test {

// A heap block of exactly the file's size, so that a read past the end is
// a read past the allocation.
inline rs_ptr<RMemBlock> makeBlock(const std::vector<uint8_t>& bytes)
{
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(bytes.size()), 1);
    if (block && !bytes.empty())
        std::memcpy(block->data(), bytes.data(), bytes.size());
    return block;
}

// count bytes that vary in every bit position across neighbouring pixels.
inline std::vector<uint8_t> patternBytes(size_t count, uint32_t seed = 1)
{
    std::vector<uint8_t> bytes(count);
    uint32_t v = seed * 2654435761u + 12345u;
    for (size_t i = 0; i < count; ++i) {
        v ^= v << 13;
        v ^= v >> 17;
        v ^= v << 5;
        bytes[i] = static_cast<uint8_t>(v >> 11);
    }
    return bytes;
}

// The described pixels, top row first, width x bits per pixel / 8 bytes a row.
inline std::vector<uint8_t> topDownRows(const RImageDesc& desc)
{
    const size_t rowBytes = static_cast<size_t>(desc.width) * desc.bitsPerPixel / 8;
    std::vector<uint8_t> out;
    out.reserve(rowBytes * desc.height);
    for (int y = 0; y < desc.height; ++y)
        out.insert(out.end(), desc.row(y), desc.row(y) + rowBytes);
    return out;
}

} // namespace qx::test
