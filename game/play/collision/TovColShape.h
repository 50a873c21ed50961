#pragma once

#include <cstdint>

#include "game/play/collision/TovColRecords.h"

// A closed clockwise outline (the solid on the right of each edge) with its
// stored box; edge j runs from point j to point j + 1, the last one back to
// point 0. Always at least two points.
struct TovColShape {
    uint16_t code = 0;
    uint16_t pointCount = 0;
    // Bit (j mod 32) set: edge j is solid.
    uint32_t edgeMask = 0;
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    TovColPoint* points = nullptr;
    // Whether every point lies within the stored box: only then may a
    // query that misses the box on a finer test pass the shape over.
    bool boxHoldsPoints = false;

    // The point at index modulo the count, negative indexes from the end
    // (-1 = the last); null for a null shape.
    static TovColPoint* getPointWrapped(const TovColShape* shape, int32_t index);
};
