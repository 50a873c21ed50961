#pragma once
#include <cstdint>

// A half-open rectangle: x0 <= x < x1, y0 <= y < y1.
struct RImageRect {
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;

    // Clips this rectangle to other. An empty result becomes {0, 0, 0, 0}
    // and gives false.
    bool intersect(const RImageRect& other);
};
