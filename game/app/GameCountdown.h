#pragma once

#include "engine/core/rs_ptr.h"
#include "layout/LLayer.h"
#include "layout/LAnimeTextLayer.h"

#include <cstdint>

// The arcade countdown over the card screens: frames left, shown in whole
// seconds on a frame and an animated-text layer placed from (x, y).
class GameCountdown {
public:
    static constexpr int32_t kFramesPerSecond = 60;

    // One frame; true in the frame in which it runs out.
    bool step();

    int32_t counter = 0;
    float x = 0.0f;
    float y = 0.0f;
    rs_ptr<LLayer> frameLayer;
    rs_ptr<LAnimeTextLayer> textLayer;
};
