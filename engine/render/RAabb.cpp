/*
 * Bounding-box tests built on per-axis interval arithmetic. A box is moved by a matrix into a new
 * enclosing box, hit by a segment through its entry planes, or checked in clip space against six
 * planes. Only transform checks validity first; the other two take the bounds as given.
 */
#include "engine/render/RAabb.h"

bool RAabb::isValid() const
{
    return min[0] <= max[0] && min[1] <= max[1] && min[2] <= max[2];
}

void RAabb::transform(RAabb& result, const RAabb& source, const RMatrix34& m)
{
    if (!source.isValid()) {
        result = empty();
        return;
    }
    // Per matrix element, its sign picks which source bound makes the
    // smaller term: no need to transform the eight corners.
    for (int i = 0; i < 3; ++i) {
        // Both bounds start from the row's translation, the fourth element, and each term below
        // widens or shifts them.
        result.min[i] = result.max[i] = m.m[4 * i + 3];
        for (int j = 0; j < 3; ++j) {
            const float a = m.m[4 * i + j];
            if (a > 0.0f) {
                result.min[i] += a * source.min[j];
                result.max[i] += a * source.max[j];
            } else {
                result.min[i] += a * source.max[j];
                result.max[i] += a * source.min[j];
            }
        }
    }
}

float RAabb::intersectSegment(const RAabb& box, const RVector3& origin, const RVector3& delta)
{
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {delta.x, delta.y, delta.z};
    float candidate[3];
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        if (o[i] < box.min[i]) {
            // The gap is positive here, so a zero or backward delta also misses and the division
            // below never sees zero. With origin 0, min 2 and delta 4 the candidate is 0.5; delta
            // 1 falls short.
            if (d[i] < box.min[i] - o[i])
                return MISS;
            candidate[i] = (box.min[i] - o[i]) / d[i];
            inside = false;
        } else if (o[i] > box.max[i]) {
            if (d[i] > box.max[i] - o[i])
                return MISS;
            candidate[i] = (box.max[i] - o[i]) / d[i];
            inside = false;
        } else {
            // Below any real entry parameter, so an axis already within its bounds is never
            // picked.
            candidate[i] = -1.0f;
        }
    }
    if (inside)
        return 0.0f;
    // Ties go to x before y, and to x or y before z.
    int axis = candidate[1] > candidate[0] ? 1 : 0;
    if (candidate[2] > candidate[axis])
        axis = 2;
    // The segment is inside all the bounds only after its latest entry, hence the largest
    // candidate.
    const float t = candidate[axis];
    for (int i = 0; i < 3; ++i) {
        if (i == axis)
            continue;
        const float p = o[i] + t * d[i];
        if (p < box.min[i] || p > box.max[i])
            return MISS;
    }
    return t;
}

bool RAabb::testViewVolume(const RAabb& box, const RMatrix44& vp)
{
    const float* m = vp.m;
    // One bit per plane; a plane that all eight corners lie outside culls the box.
    unsigned outsideAll = 0x3F;
    for (int k = 0; k < 8; ++k) {
        const float x = (k & 1) ? box.max[0] : box.min[0];
        const float y = (k & 2) ? box.max[1] : box.min[1];
        const float z = (k & 4) ? box.max[2] : box.min[2];
        const float cx = m[0] * x + m[1] * y + m[2] * z + m[3];
        const float cy = m[4] * x + m[5] * y + m[6] * z + m[7];
        const float cz = m[8] * x + m[9] * y + m[10] * z + m[11];
        const float cw = m[12] * x + m[13] * y + m[14] * z + m[15];
        const unsigned outside = (cx < -cw ? 1u : 0u) | (cx > cw ? 2u : 0u) | (cy < -cw ? 4u : 0u)
            | (cy > cw ? 8u : 0u) | (cz < -cw ? 16u : 0u) | (cz > cw ? 32u : 0u);
        // Corners giving 2 and 10 leave 2, so the box is culled; corners outside different planes
        // leave 0 and it is kept, even if it misses the volume near an edge.
        outsideAll &= outside;
    }
    return outsideAll == 0;
}
