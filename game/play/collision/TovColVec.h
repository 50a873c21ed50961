#pragma once

#include "engine/core/RMathUtil.h"

// The 2-D arithmetic of the hit-map queries.
struct TovColVec {
    float x = 0.0f;
    float y = 0.0f;

    TovColVec operator+(TovColVec o) const { return {x + o.x, y + o.y}; }
    TovColVec operator-(TovColVec o) const { return {x - o.x, y - o.y}; }
    TovColVec operator*(float k) const { return {x * k, y * k}; }
    bool operator==(const TovColVec&) const = default;

    float dot(TovColVec o) const { return x * o.x + y * o.y; }
    // Positive when o lies to the left of this direction.
    float cross(TovColVec o) const { return x * o.y - y * o.x; }
    float lengthSquared() const { return x * x + y * y; }
    float length() const { return RMathUtil::sqrt(lengthSquared()); }
    // Unit length, or zero for the zero vector.
    TovColVec unit() const
    {
        const float l = length();
        return l > 0.0f ? TovColVec{x / l, y / l} : TovColVec{};
    }
    // The outward normal of an edge along this direction (the solid on its
    // right), not normalised.
    TovColVec outward() const { return {-y, x}; }
};
