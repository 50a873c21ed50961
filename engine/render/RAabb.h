#pragma once

#include "engine/core/RMatrix34.h"
#include "engine/core/RMatrix44.h"
#include "engine/core/RVector3.h"

// Axis-aligned bounding box of meshes and bone models. Valid when
// min <= max on every axis; the empty box has min 1e37 and max -1e37.
struct RAabb {
    static constexpr float EMPTY_BOUND = 1e37f;
    static constexpr float MISS = 1.0e30f;

    float min[3] = {EMPTY_BOUND, EMPTY_BOUND, EMPTY_BOUND};
    float max[3] = {-EMPTY_BOUND, -EMPTY_BOUND, -EMPTY_BOUND};

    static RAabb empty() { return RAabb(); }
    // The box with these corners, as nodes and meshes keep their bounds.
    static RAabb fromCorners(const RVector3& lo, const RVector3& hi)
    {
        RAabb box;
        box.min[0] = lo.x;
        box.min[1] = lo.y;
        box.min[2] = lo.z;
        box.max[0] = hi.x;
        box.max[1] = hi.y;
        box.max[2] = hi.z;
        return box;
    }
    bool isValid() const;

    // result = the box of source's eight corners under m (an invalid source
    // gives the empty box). result and source must be different records.
    static void transform(RAabb& result, const RAabb& source, const RMatrix34& m);
    // The segment origin .. origin + delta: 0 when the origin is inside the
    // box, the entry parameter in [0, 1] when it enters, else MISS.
    static float intersectSegment(const RAabb& box, const RVector3& origin, const RVector3& delta);
    // False when the box lies wholly outside one plane of the view volume.
    static bool testViewVolume(const RAabb& box, const RMatrix44& viewProjection);
};
