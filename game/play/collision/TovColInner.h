#pragma once
// What the hit-map queries share: the winning rules, the record writer and
// the per-shape filters.
#include <cstdint>

#include "game/play/collision/TovColQuery.h"
#include "game/play/collision/TovColSectionDesc.h"
#include "game/play/collision/TovColShape.h"
#include "game/play/collision/TovColVec.h"

namespace TovColInner {

inline TovColVec pointOf(const TovColPoint& p) { return {p.x, p.y}; }
inline bool edgeSolid(const TovColShape& shape, uint32_t edge) { return (shape.edgeMask >> (edge & 31u)) & 1u; }
inline uint32_t nextIndex(uint32_t i, uint32_t count) { return i + 1 == count ? 0 : i + 1; }

// Borders count as meeting: a shape whose minX equals the box's maxX is
// tested.
inline bool boxMisses(const TovColShape& shape, float minX, float minY, float maxX, float maxY)
{
    return shape.minX > maxX || shape.maxX < minX || shape.minY > maxY || shape.maxY < minY;
}

// The section's shapes a query with that box must test, in shape order:
// through its strips, or all of them.
template <typename Visit>
void forEachShape(const TovColSectionDesc& desc, bool useGrid, float x0, float y0, float x1, float y1, Visit&& visit)
{
    if (useGrid) {
        desc.grid.forEachShape(desc.shapeCount, x0, y0, x1, y1, visit);
        return;
    }
    for (uint32_t j = 0; j < desc.shapeCount; ++j)
        visit(j);
}

// The shapes of the section that a query box meets, the query's own
// skipped shape left out, in shape order.
template <typename Visit>
void forEachMetShape(const TovColSectionDesc& desc, bool useGrid, const TovColShape* skip, float x0, float y0,
                     float x1, float y1, Visit&& visit)
{
    forEachShape(desc, useGrid, x0, y0, x1, y1, [&](uint32_t j) {
        const TovColShape& shape = desc.shapes[j];
        if (&shape != skip && !boxMisses(shape, x0, y0, x1, y1))
            visit(j, shape);
    });
}

// Whether the segment's line passes the box by: all four corners clearly on
// one side of it, by more than the rounding of the edge tests could take
// back. A segment that meets anything inside the box crosses it.
inline bool lineMissesBox(const TovColShape& shape, TovColVec start, TovColVec motion)
{
    const float scale = 1e-4f * (RMathUtil::absf(motion.x) + RMathUtil::absf(motion.y));
    const auto side = [&](float x, float y) {
        const TovColVec to = TovColVec{x, y} - start;
        const float d = motion.cross(to);
        const float margin = scale * (RMathUtil::absf(to.x) + RMathUtil::absf(to.y));
        return d > margin ? 1 : d < -margin ? -1 : 0;
    };
    const int32_t a = side(shape.minX, shape.minY);
    return a != 0 && side(shape.maxX, shape.minY) == a && side(shape.minX, shape.maxY) == a &&
           side(shape.maxX, shape.maxY) == a;
}

// Ray flag 1: an edge with an end point exactly at the query's start or end.
inline bool touchesEnds(TovColVec p, TovColVec q, TovColVec start, TovColVec end)
{
    return p == start || p == end || q == start || q == end;
}

// A crossing wins at a fraction at most the record's (the later one on a
// tie) and never over a start-inside answer.
inline bool crossingWins(float fraction, const TovColHit& hit)
{
    return hit.fraction >= 0.0f && fraction <= hit.fraction;
}

// A start-inside answer wins over any crossing, and over a deeper one (the
// earlier one on a tie).
inline bool insideWins(float fraction, const TovColHit& hit) { return hit.fraction >= 0.0f || fraction > hit.fraction; }

inline bool candidateWins(float fraction, const TovColHit& hit)
{
    return fraction < 0.0f ? insideWins(fraction, hit) : crossingWins(fraction, hit);
}

inline void record(TovColHit& hit, TovColVec pos, TovColVec point, TovColVec normal, float fraction, uint16_t code,
                   uint16_t section, int32_t shape, uint32_t index)
{
    hit.posX = pos.x;
    hit.posY = pos.y;
    hit.pointX = point.x;
    hit.pointY = point.y;
    hit.normalX = normal.x;
    hit.normalY = normal.y;
    hit.fraction = fraction;
    hit.code = code;
    hit.contact = {section, 0, static_cast<int16_t>(shape), static_cast<uint16_t>(index)};
}

// The start-inside bookkeeping of one shape: how many leading edges have the
// start on their solid side, and the shallowest solid edge among them.
struct InsideTrack {
    uint32_t counter = 0;
    int32_t edge = -1;
    float depth = 0.0f;
    TovColVec normal;

    void track(uint32_t index, float newDepth, TovColVec newNormal)
    {
        edge = static_cast<int32_t>(index);
        depth = newDepth;
        normal = newNormal;
    }
    bool inside(uint32_t count) const { return counter == count && edge >= 0 && depth < 0.0f; }
};

// After a shape's edges: its start-inside answer, when it has one and it
// wins, with the start moved onto the tracked edge (less offset, which the
// outline sweep takes off its pos).
inline bool recordInside(TovColHit& hit, const InsideTrack& inside, uint32_t count, TovColVec start, TovColVec offset,
                         uint16_t code, uint16_t section, uint32_t shape)
{
    if (!inside.inside(count) || !insideWins(inside.depth - 1.0f, hit))
        return false;
    const TovColVec at = start + inside.normal * -inside.depth;
    record(hit, at - offset, at, inside.normal, inside.depth - 1.0f, code, section, shape,
           static_cast<uint32_t>(inside.edge));
    return true;
}

} // namespace TovColInner
