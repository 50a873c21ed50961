#pragma once

#include "tools/ss/LSsDataWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qx::test {

// The title animation's SS data: animation 0 (the intro) and 1 (the loop),
// each of `frames` frames of one key.
inline std::string titleAnimation(uint16_t frames = 4)
{
    qx::tools::LSsDataWriter::Block block;
    block.keys.emplace_back();
    for (int32_t i = 0; i < 2; ++i) {
        qx::tools::LSsDataWriter::Anime anime{{{"title", 0, 0, 0}}, {}, 60};
        anime.frames.assign(frames, {0});
        block.animes.push_back(anime);
    }
    const std::vector<uint8_t> bytes = qx::tools::LSsDataWriter::write(block);
    return std::string(bytes.begin(), bytes.end());
}

inline constexpr const char* kTitleSsPath = "/spec_win/ssdata/title_opx3/title_opx3.bin";

} // namespace qx::test
