#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "tools/ss/LSsDataWriter.h"

// An SS block in a heap block, as the layer keeps it.
inline rs_ptr<RMemBlock> ssBlock(const std::vector<uint8_t>& bytes)
{
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(bytes.size()), 4);
    std::copy(bytes.begin(), bytes.end(), block->data());
    return block;
}

inline rs_ptr<RMemBlock> ssBlock(const qx::tools::LSsDataWriter::Block& block)
{
    return ssBlock(qx::tools::LSsDataWriter::write(block));
}

// One animation of count frames, frame i drawing key i, whose source x is i.
inline qx::tools::LSsDataWriter::Block countingBlock(uint16_t count, int16_t rate = 60)
{
    qx::tools::LSsDataWriter::Block block;
    qx::tools::LSsDataWriter::Anime anime{{{"body", 0, 0, 0}}, {}, rate};
    for (uint16_t i = 0; i < count; ++i) {
        qx::tools::LSsDataWriter::Key key;
        key.sourceX = i;
        block.keys.push_back(key);
        anime.frames.push_back({i});
    }
    block.animes.push_back(anime);
    return block;
}
