#pragma once

#include "engine/core/rs_ptr.h"
#include "layout/LSsLayer.h"

#include <cstdint>

// The loading icon at the foot of the screen: an SS layer whose animations
// 1 and 2 are its two looks. Screens stop it through its play state.
class GameLoadingIcon {
public:
    static constexpr float kX = 640.0f;
    static constexpr float kY = 692.0f;

    // Loops the look of kind 1 or 2; other kinds are ignored.
    void show(int32_t kind);

    rs_ptr<LSsLayer> layer;
};
