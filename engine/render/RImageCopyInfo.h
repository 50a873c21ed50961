#pragma once
#include <cstdint>

// Optional in/out record of RImageUtil::copyRect.
struct RImageCopyInfo {
    uint16_t copiedWidth = 0;  // out: the clipped rectangle
    uint16_t copiedHeight = 0; // out
    bool blend = false;        // in: alpha-blend same-format 8888 pixels
};
