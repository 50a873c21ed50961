#pragma once

// A section's rigid pose: (x, y) in section space goes to world
// (c x + s y + tx, c y - s x + ty). The identity is (0, 1, 0, 0).
struct TovColTransform {
    float s = 0.0f;
    float c = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    void apply(float x, float y, float& outX, float& outY) const
    {
        outX = c * x + s * y + tx;
        outY = c * y - s * x + ty;
    }
    TovColTransform inverse() const { return {-s, c, s * ty - c * tx, -s * tx - c * ty}; }
};
