#pragma once

#include <cmath>

// The box of an area gimmick or water, from its record's first four floats;
// its borders belong to it.
struct TovGimmickBox {
    float centreX = 0.0f;
    float centreY = 0.0f;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;

    bool contains(float x, float y) const
    {
        return std::fabs(x - centreX) <= halfWidth && std::fabs(y - centreY) <= halfHeight;
    }
};
