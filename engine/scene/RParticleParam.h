#pragma once

#include <array>
#include <cstdint>

// A particle setting that is fixed, follows a Catmull-Rom curve over a
// normalised time, or is drawn anew from a range at each use.
struct RParticleParam {
    static constexpr int32_t kFixed = 0;
    static constexpr int32_t kCurve = 1;
    static constexpr int32_t kRandom = 2;
    static constexpr uint16_t kPointCapacity = 10;

    struct Point {
        float x = 0.0f;
        float y = 0.0f;
    };

    RParticleParam() = default;
    explicit RParticleParam(float value) : fixedValue(value) {}

    // Mode, the three values and the points, when they fit this record.
    void copyFrom(const RParticleParam& other);

    int32_t mode = kFixed;
    float fixedValue = 0.0f;
    float randomMin = 0.0f;
    float randomMax = 0.0f;
    uint16_t pointCapacity = kPointCapacity;
    uint16_t pointCount = 4;
    // The first and last points are outer control points; the keys between
    // them run from x = 0 to x = 1.
    std::array<Point, kPointCapacity> points{{{-1.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}}};
};
