// The disc sweep: faces met at the disc's radius, edge start points as
// rounded corners.
#include <algorithm>

#include "game/play/collision/CTovFieldCol.h"
#include "game/play/collision/TovColInner.h"

using namespace TovColInner;

namespace {

// The edge's first point as a rounded corner of radius r.
bool sweepCorner(TovColHit& hit, TovColVec p, TovColVec start, TovColVec motion, float r, uint16_t code,
                 uint16_t section, uint32_t shape, uint32_t edge)
{
    // Must not be zero; sweepDisc gets here only when the disc moves.
    const float distance = motion.length();
    const TovColVec w = motion * (1.0f / distance);
    // Distance along the path to the place nearest the corner. The disc touches the corner from s
    // - m to s + m: with r = 0.5, a corner 2 ahead and 0.3 aside gives m = 0.4, so entry is 1.6,
    // and over a motion of 4 f is 0.4.
    const float s = (p - start).dot(w);
    const float miss2 = r * r - (start + w * s - p).lengthSquared();
    if (miss2 < 0.0f)
        return false;
    const float m = RMathUtil::sqrt(miss2);
    const float entry = s - m;
    // Either the corner is already behind the disc, or the motion ends before reaching it.
    if (s + m < 0.0f || entry > distance)
        return false;
    if (entry >= 0.0f) {
        const float f = entry / distance;
        if (!crossingWins(f, hit))
            return false;
        const TovColVec pos = start + w * entry;
        TovColVec normal = (pos - p).unit();
        // With a radius of 0 the centre can land on the corner itself, which gives no direction;
        // straight up is used.
        if (normal == TovColVec{})
            normal = {0.0f, 1.0f};
        record(hit, pos, p, normal, f, code, section, shape, edge);
        return true;
    }
    // Already over the corner: pushed out along the line from it to the
    // start, until the disc just touches it.
    TovColVec out = (start - p).unit();
    if (out == TovColVec{})
        out = {0.0f, 1.0f};
    // Negative overlap depth instead of a fraction of the motion: r = 0.5 with the start 0.2 from
    // the corner gives -0.3.
    const float f = -(r - (start - p).length());
    if (!candidateWins(f, hit))
        return false;
    record(hit, p + out * r, p, out, f, code, section, shape, edge);
    return true;
}

} // namespace

// Tests each shape near the path in three ways: faces moved out by the radius, the first point of
// each solid edge as a rounded corner, and a start lying behind the whole outline. Winners are
// written to the shared hit, so later shapes compete with what is already there. The result tells
// whether this section changed the hit.
bool CTovFieldCol::sweepDisc(TovColHit& hit, const SectionQuery& query)
{
    const TovColRay& ray = query.ray;
    if (!ray.box)
        return false;
    // Only the width of the box matters: from -0.25 to 0.25 it gives a radius of 0.25.
    const float r = (ray.box->maxX - ray.box->minX) * 0.5f;
    const TovColVec start{ray.startX, ray.startY};
    const TovColVec end{ray.endX, ray.endY};
    const TovColVec motion = end - start;
    const bool moves = motion.x != 0.0f || motion.y != 0.0f;
    const bool skipEndPoints = ray.flags & TovColRay::kSkipEndPointEdges;
    const float minX = std::min(start.x, end.x) - r, maxX = std::max(start.x, end.x) + r;
    const float minY = std::min(start.y, end.y) - r, maxY = std::max(start.y, end.y) + r;
    bool won = false;
    const auto testShape = [&](uint32_t j, const TovColShape& shape) {
        const uint32_t count = shape.pointCount;
        InsideTrack inside;
        for (uint32_t i = 0; i < count; ++i) {
            const TovColVec p = pointOf(shape.points[i]);
            const TovColVec q = pointOf(shape.points[nextIndex(i, count)]);
            // Skipping an edge also leaves the inside counter behind i for good, so this shape can
            // no longer count as holding the start.
            if (skipEndPoints && touchesEnds(p, q, start, end))
                continue;
            const float length = (q - p).length();
            if (length == 0.0f) {
                // An edge without length has no side, so it counts as passed and does not break
                // the inside run.
                inside.counter += inside.counter == i;
                continue;
            }
            const TovColVec u = (q - p) * (1.0f / length);
            const bool solid = edgeSolid(shape, i);
            // Signed distances of start and end from the face's line, negative behind it.
            const float d0 = u.cross(start - p);
            const float d1 = u.cross(end - p);
            if (d0 < 0.0f && inside.counter == i) {
                // Both depths are negative, so the larger is the shallower: -0.1 replaces -0.4,
                // and the start is tied to the nearest solid face.
                if (solid && (i == 0 || d0 > inside.depth))
                    inside.track(i, d0, u.outward());
                ++inside.counter;
            }
            // An end more than r in front of the face means the disc stays clear of it or is
            // moving away. Without motion only the inside test counts.
            if (!solid || !moves || d1 > r)
                continue;
            if (!(d0 < -r && d1 < -r)) {
                float f = 0.0f;
                float foot = 0.0f;
                if (d0 > r) {
                    // The fraction at which the distance falls to r: d0 = 2, d1 = 0 and r = 0.5
                    // give 0.75.
                    f = d0 == d1 ? 0.0f : (r - d0) / (d1 - d0);
                    foot = (start + motion * f - p).dot(u);
                } else {
                    f = d0 - r;
                    foot = (start - p).dot(u);
                }
                // A foot outside the edge is left to the corner tests.
                if (foot >= 0.0f && foot <= length && candidateWins(f, hit)) {
                    record(hit, start + motion * f, p + u * foot, u.outward(), f, shape.code, query.section, j, i);
                    won = true;
                }
            }
            // Only p is tested, since q is the first point of the next edge.
            won |= sweepCorner(hit, p, start, motion, r, shape.code, query.section, j, i);
        }
        won |= recordInside(hit, inside, count, start, {}, shape.code, query.section, j);
    };
    forEachMetShape(*query.desc, query.useGrid, ray.skipShape, minX, minY, maxX, maxY, testShape);
    return won;
}

bool CTovFieldCol::sweepBoxEx(TovColHit& hit, const TovColRay& ray) const
{
    beginHit(hit);
    if (!ray.box)
        return false;
    // The walls go first and share hit with the sections, whose candidates must then beat them.
    if (ray.flags & TovColRay::kFieldWalls)
        sweepFieldWalls(hit, ray);
    sectionLoop(hit, ray, Inner::Disc);
    return finishHit(hit, ray.startTime);
}
