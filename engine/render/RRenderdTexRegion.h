#pragma once

#include <cstdint>

// Where one member lies in an atlas: the cell rectangle (end exclusive),
// its pixels and its texels (bottom-up). Id 0 means no placement.
struct RRenderdTexRegion {
    uint32_t id = 0;
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
    float pixelLeft = 0.0f;
    float pixelTop = 0.0f;
    float pixelRight = 0.0f;
    float pixelBottom = 0.0f;
    float texelLeft = 0.0f;
    float texelTop = 0.0f;
    float texelRight = 0.0f;
    float texelBottom = 0.0f;
};
