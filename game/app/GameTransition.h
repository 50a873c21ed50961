#pragma once

#include "engine/core/rs_ptr.h"
#include "layout/LSsLayer.h"

#include <cstdint>

// The sprite-animation transition between screens: one SS layer whose
// animations cover and uncover the picture, by kind.
class GameTransition {
public:
    static constexpr int32_t kKindCount = 3;

    // Whether it played: kinds outside 0..2, and a missing layer, play
    // nothing.
    bool playOut(int32_t kind);
    bool playIn(int32_t kind);
    // True while an animation of the layer plays.
    bool isPlaying() const;

    rs_ptr<LSsLayer> layer;
};
