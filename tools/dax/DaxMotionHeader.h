#pragma once

#include <cstdint>
#include <vector>

#include "tools/dax/DaxWriter.h"

namespace qx::tools {

// The motion header fields the bone-model node reads.
struct DaxMotionHeader {
    uint16_t firstFrame = 0;
    uint16_t lastFrame = 0;
    uint16_t loopStart = 0;
    uint16_t loopEnd = 0;
    // Bit 4 loops between loop start and end; bits 4-7 non-zero loop.
    uint8_t flags = 0;
    uint8_t framesPerSecond = 60;
};

// A motion with its loop range, flags and frame rate.
std::vector<uint8_t> writeMotion(const DaxMotionHeader& header, const std::vector<DaxTrack>& tracks);

} // namespace qx::tools
