#pragma once

#include "engine/app/RAppRenderer.h"
#include "engine/core/RMatrix44.h"
#include "engine/core/RPointT.h"
#include "engine/core/RVector4.h"

#include <array>
#include <cstdint>

// One logical screen of the window: its rectangle in the design picture,
// where its viewport lies in the window, the matrices from clip space to
// both, its clear colours and the record the resize handling reads.
struct RGraphicContextScreen {
    bool disabled = false;
    // Width over height of the rectangle.
    float aspect = 0.0f;
    RPointT<int32_t> size;
    // Clip space to the screen's own pixels, and back.
    RMatrix44 logicalMatrix;
    RMatrix44 logicalInverse;
    // In window pixels, origin top left.
    RPointT<int32_t> viewportOffset;
    RPointT<int32_t> viewportSize;
    // Clip space to window pixels, and back.
    RMatrix44 viewportMatrix;
    RMatrix44 viewportInverse;
    // x0 <= x1, y0 <= y1.
    RAppRect rect;
    RAppScreenRecord record;
    std::array<RVector4, 2> clearColors{};
};
