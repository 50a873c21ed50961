// The section loop every query shares, and the segment query.
#include <algorithm>

#include "game/play/collision/CTovFieldCol.h"
#include "game/play/collision/TovColInner.h"

using namespace TovColInner;

namespace {

TovColVec mapped(const TovColTransform& t, TovColVec p)
{
    TovColVec out;
    t.apply(p.x, p.y, out.x, out.y);
    return out;
}

} // namespace

// Prepares query for one section; one object is reused from section to section. A static section
// takes the ray as it is. For a moving one the start and end are put into the section's own
// coordinates, so its motion becomes part of the segment and the shape tests can treat it as
// standing still.
bool CTovFieldCol::sectionQuery(uint32_t section, const TovColRay& ray, SectionQuery& query) const
{
    query.desc = visibleDesc(section);
    if (!query.desc)
        return false;
    query.state = &m_states[section];
    query.section = static_cast<uint16_t>(section);
    query.moving = query.state->flags & TovColSectionState::kMoving;
    query.useGrid = m_useGrid;
    query.ray = ray;
    if (!query.moving)
        return true;
    const TovColVec start{ray.startX, ray.startY};
    // The end goes through the current inverse and the start through the previous one, because
    // each belongs to its own moment of the step.
    const TovColVec end = mapped(query.state->currentInverse, {ray.endX, ray.endY});
    TovColVec localStart = mapped(query.state->previousInverse, start);
    // A motion that starts partway blends both views of its start: at startTime 0.25 it takes 0.75
    // of the previous one and 0.25 of the current one.
    if (ray.startTime != 0.0f)
        localStart = localStart * (1.0f - ray.startTime) + mapped(query.state->currentInverse, start) * ray.startTime;
    query.ray.startX = localStart.x;
    query.ray.startY = localStart.y;
    query.ray.endX = end.x;
    query.ray.endY = end.y;
    return true;
}

// Moves a hit from a moving section's coordinates to the world, using the pose at the moment of
// contact. It must run once per recorded win, as a second run would transform world values again.
void CTovFieldCol::hitToWorld(TovColHit& hit, const SectionQuery& query, float startTime)
{
    // The fraction covers only what is left of the step: 0.5 with startTime 0.5 gives 0.75. The
    // clamp places a start-inside answer, whose fraction is negative, at startTime itself.
    const float contactTime = startTime + std::clamp(hit.fraction, 0.0f, 1.0f) * (1.0f - startTime);
    const TovColTransform& a = query.state->previous;
    const TovColTransform& b = query.state->current;
    const float keep = 1.0f - contactTime;
    TovColTransform t{a.s * keep + b.s * contactTime, a.c * keep + b.c * contactTime,
                      a.tx * keep + b.tx * contactTime, a.ty * keep + b.ty * contactTime};
    // Blending s and c between differing poses can give a pair shorter than 1, so it is scaled
    // back to unit length. A zero pair is left alone, which avoids dividing by 0.
    const float length = TovColVec{t.s, t.c}.length();
    if (length > 0.0f) {
        t.s /= length;
        t.c /= length;
    }
    t.apply(hit.posX, hit.posY, hit.posX, hit.posY);
    t.apply(hit.pointX, hit.pointY, hit.pointX, hit.pointY);
    const TovColVec n{hit.normalX, hit.normalY};
    // The normal is a direction, so it is only turned and takes no offset.
    hit.normalX = t.c * n.x + t.s * n.y;
    hit.normalY = t.c * n.y - t.s * n.x;
    hit.contact.section = query.section;
}

// At 2, the fraction loses to any crossing, which is at most 1. Position, normal, code and contact
// are not cleared, so they mean nothing until a query returns true.
void CTovFieldCol::beginHit(TovColHit& hit)
{
    hit.fraction = TovColHit::kNoHit;
    hit.time = 0.0f;
    hit.timeClamped = 0.0f;
}

// Turns the fraction into step time. With startTime 0.5, a start-inside fraction of -1.5 gives
// time -0.25 and timeClamped 0.5.
bool CTovFieldCol::finishHit(TovColHit& hit, float startTime)
{
    if (hit.fraction == TovColHit::kNoHit)
        return false;
    hit.time = startTime + hit.fraction * (1.0f - startTime);
    hit.timeClamped = std::max(hit.time, startTime);
    return true;
}

// All sections write to the same hit, so the fraction one leaves is the bar for the next.
// Fractions stay comparable because they run along the motion, whatever the coordinates. On equal
// crossings the later section wins.
void CTovFieldCol::sectionLoop(TovColHit& hit, const TovColRay& ray, Inner inner) const
{
    // What the query can reach, for passing over static sections whose
    // shapes all lie elsewhere (the inner tests would skip each shape).
    float x0 = std::min(ray.startX, ray.endX), x1 = std::max(ray.startX, ray.endX);
    float y0 = std::min(ray.startY, ray.endY), y1 = std::max(ray.startY, ray.endY);
    if (inner == Inner::Polygon && ray.box) {
        x0 += ray.box->minX;
        y0 += ray.box->minY;
        x1 += ray.box->maxX;
        y1 += ray.box->maxY;
    } else if (inner == Inner::Disc && ray.box) {
        const float r = (ray.box->maxX - ray.box->minX) * 0.5f;
        x0 -= r;
        y0 -= r;
        x1 += r;
        y1 += r;
    }
    SectionQuery query;
    for (uint32_t section = 0; section < m_sectionCount; ++section) {
        const TovColSectionDesc* desc = visibleDesc(section);
        // The reach is in world coordinates, which fit the grid of a static section only, so a
        // moving section is not passed over here.
        if (!desc || (m_useGrid && !(m_states[section].flags & TovColSectionState::kMoving) &&
                      desc->grid.misses(x0, y0, x1, y1)))
            continue;
        if (!sectionQuery(section, ray, query))
            continue;
        bool won = false;
        switch (inner) {
        case Inner::Segment:
            won = raySegment(hit, query);
            break;
        case Inner::Polygon:
            won = sweepPolygon(hit, query);
            break;
        case Inner::Disc:
            won = sweepDisc(hit, query);
            break;
        }
        // Without a win here, hit still holds another section's answer, which must not be moved by
        // this section's pose.
        if (won && query.moving)
            hitToWorld(hit, query, ray.startTime);
    }
}

bool CTovFieldCol::raycast(TovColHit& hit, const TovColRay& ray) const
{
    beginHit(hit);
    sectionLoop(hit, ray, Inner::Segment);
    return finishHit(hit, ray.startTime);
}

// For each edge, g tells on which side the start lies and k the end, negative being the inner
// side. A crossing therefore runs from outside in, and leaving a shape is not a hit.
bool CTovFieldCol::raySegment(TovColHit& hit, const SectionQuery& query)
{
    const TovColRay& ray = query.ray;
    const TovColVec start{ray.startX, ray.startY};
    const TovColVec end{ray.endX, ray.endY};
    const TovColVec motion = end - start;
    const bool moves = motion.x != 0.0f || motion.y != 0.0f;
    const bool skipEndPoints = ray.flags & TovColRay::kSkipEndPointEdges;
    const float minX = std::min(start.x, end.x), maxX = std::max(start.x, end.x);
    const float minY = std::min(start.y, end.y), maxY = std::max(start.y, end.y);
    bool won = false;
    const auto testShape = [&](uint32_t j, const TovColShape& shape) {
        if (shape.boxHoldsPoints && lineMissesBox(shape, start, motion))
            return;
        const uint32_t count = shape.pointCount;
        InsideTrack inside;
        for (uint32_t i = 0; i < count; ++i) {
            const TovColVec p = pointOf(shape.points[i]);
            const TovColVec q = pointOf(shape.points[nextIndex(i, count)]);
            // A skipped edge also leaves the inside counter behind, so this shape can no longer
            // give a start-inside answer.
            if (skipEndPoints && touchesEnds(p, q, start, end))
                continue;
            const TovColVec e = q - p;
            const float length2 = e.lengthSquared();
            // A repeated point has no side: it neither stops the inside
            // count nor can be met.
            if (length2 == 0.0f) {
                inside.counter += inside.counter == i;
                continue;
            }
            const bool solid = edgeSolid(shape, i);
            const float g = e.cross(start - p);
            if (g < 0.0f) {
                inside.counter += inside.counter == i;
                // Only a start on the solid side of every edge so far can
                // end inside: past a break no depth is needed.
                if (solid && inside.counter == i + 1) {
                    const float length = RMathUtil::sqrt(length2);
                    if (i == 0 || g / length > inside.depth)
                        inside.track(i, g / length, e.outward() * (1.0f / length));
                }
                continue;
            }
            if (!solid || !moves)
                continue;
            const float k = e.cross(end - p);
            if (k > 0.0f)
                continue;
            // The side value changes evenly from g to k, so 3 and -1 meet at 3/4 of the motion.
            // Here g is at least 0 and k at most 0, so equal values are both 0: the segment runs
            // along the edge and counts from its start.
            const float f = g == k ? 0.0f : -g / (k - g);
            if (f > hit.fraction)
                continue;
            const float u0 = (start - p).dot(e);
            const float u = u0 + ((end - p).dot(e) - u0) * f;
            // u is scaled by the edge's squared length, which saves a division. Both ends count,
            // so a shared corner belongs to both of its edges.
            if (u < 0.0f || u > length2)
                continue;
            const TovColVec at = start + motion * f;
            record(hit, at, at, e.outward() * (1.0f / RMathUtil::sqrt(length2)), f, shape.code, query.section, j, i);
            won = true;
        }
        won |= recordInside(hit, inside, count, start, {}, shape.code, query.section, j);
    };
    forEachMetShape(*query.desc, query.useGrid, ray.skipShape, minX, minY, maxX, maxY, testShape);
    return won;
}
