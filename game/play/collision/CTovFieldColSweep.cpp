// The outline sweep: moving boxes, field walls, then every section's shapes
// in two passes (the outline's vertices against the edges, the shapes'
// vertices against the outline's edges); and the overlap tests.
#include <algorithm>

#include "game/play/collision/CTovFieldCol.h"
#include "game/play/collision/TovColInner.h"

using namespace TovColInner;

namespace {

struct SweepBox {
    float minX, minY, maxX, maxY;
};

// The outline's box widened by the motion.
SweepBox sweptBox(const TovColPolygon& box, const TovColRay& ray)
{
    // Both ends of the motion are covered: a box from -1 to 1 moving in x from 0 to 10 gives -1 to
    // 11.
    return {box.minX + std::min(ray.startX, ray.endX), box.minY + std::min(ray.startY, ray.endY),
            box.maxX + std::max(ray.startX, ray.endX), box.maxY + std::max(ray.startY, ray.endY)};
}

bool shapeFiltered(const TovColShape& shape, const TovColRay& ray, const SweepBox& box)
{
    // skipShape is matched by address, so it has an effect only when it points at the section's
    // own shape record, not at a copy.
    return &shape == ray.skipShape || boxMisses(shape, box.minX, box.minY, box.maxX, box.maxY) ||
           ((ray.flags & TovColRay::kMarkedShapesOnly) && !(shape.code & 0x40));
}

uint32_t vertexCount(const TovColPolygon& box)
{
    // The array holds kMaxVertices entries, so a larger count is cut to 8 instead of being read
    // past its end.
    return std::min<uint32_t>(box.vertexCount, TovColPolygon::kMaxVertices);
}

TovColVec vertexOf(const TovColPolygon& box, uint32_t m) { return {box.vertices[m].x, box.vertices[m].y}; }

// Pass 1 for one vertex v: its path from start + v to end + v against the
// shape's edges.
bool vertexAgainstEdges(TovColHit& hit, const TovColShape& shape, TovColVec start, TovColVec end, TovColVec v,
                        uint16_t section, uint32_t shapeIndex)
{
    const TovColVec from = start + v;
    const TovColVec motion = end - start;
    const bool moves = motion.x != 0.0f || motion.y != 0.0f;
    const uint32_t count = shape.pointCount;
    InsideTrack inside;
    bool won = false;
    for (uint32_t i = 0; i < count; ++i) {
        const TovColVec p = pointOf(shape.points[i]);
        const TovColVec e = pointOf(shape.points[nextIndex(i, count)]) - p;
        const float length2 = e.lengthSquared();
        if (length2 == 0.0f) {
            inside.counter += inside.counter == i;
            continue;
        }
        const bool solid = edgeSolid(shape, i);
        const float g = e.cross(from - p);
        if (g < 0.0f) {
            inside.counter += inside.counter == i;
            if (solid && inside.counter == i + 1) {
                const float length = RMathUtil::sqrt(length2);
                // edge is -1 until a solid edge has been tracked. After that a depth nearer to 0
                // takes over, so -0.25 replaces -2 and the shortest way out is kept.
                if (inside.edge < 0 || g / length > inside.depth)
                    inside.track(i, g / length, e.outward() * (1.0f / length));
            }
            continue;
        }
        if (!solid || !moves)
            continue;
        const float k = e.cross(from + motion - p);
        // With g at least 0 and k at most 0, equal values are both 0: the vertex slides along the
        // edge's line. That is no crossing here, and the division below would be 0 by 0.
        if (k > 0.0f || g == k)
            continue;
        const float f = -g / (k - g);
        if (f > hit.fraction)
            continue;
        const float u0 = (from - p).dot(e);
        const float u = u0 + motion.dot(e) * f;
        if (u < 0.0f || u > length2)
            continue;
        const TovColVec at = from + motion * f;
        // pos is the outline's reference point, so the vertex offset comes off again, while point
        // stays where the vertex touched.
        record(hit, at - v, at, e.outward() * (1.0f / RMathUtil::sqrt(length2)), f, shape.code, section, shapeIndex, i);
        won = true;
    }
    // A crossed edge had the vertex outside it at the start, so one shape gives a vertex either a
    // crossing or a start-inside answer, not both. A vertex 0.25 deep is stored as fraction -1.25.
    return recordInside(hit, inside, count, from, v, shape.code, section, shapeIndex) || won;
}

// Pass 2 for one shape vertex: the outline's edges moving over it.
bool edgesAgainstVertex(TovColHit& hit, const TovColShape& shape, uint32_t i, const TovColPolygon& box,
                        TovColVec start, TovColVec end, uint16_t section, uint32_t shapeIndex)
{
    const uint32_t count = shape.pointCount;
    const TovColVec point = pointOf(shape.points[i]);
    const TovColVec motion = end - start;
    const bool moves = motion.x != 0.0f || motion.y != 0.0f;
    const uint32_t vertices = vertexCount(box);
    // Equals m only while each earlier outline edge had the shape's vertex on its inner side or
    // had no length. Once it falls behind, it can't catch up.
    uint32_t counter = 0;
    bool tracked = false;
    bool haveBisector = false;
    float depth = 0.0f;
    TovColVec normal;
    TovColVec bisector;
    bool won = false;
    for (uint32_t m = 0; m < vertices; ++m) {
        const TovColVec a = vertexOf(box, m);
        const TovColVec e = vertexOf(box, nextIndex(m, vertices)) - a;
        const float length2 = e.lengthSquared();
        if (length2 == 0.0f) {
            counter += counter == m;
            continue;
        }
        // The shape's vertex stands still and the outline moves, so the edge is placed at start
        // for g and at end for k.
        const float g = e.cross(point - (start + a));
        if (g < 0.0f) {
            if (counter != m)
                continue;
            if (!haveBisector) {
                const TovColVec before = pointOf(shape.points[i == 0 ? count - 1 : i - 1]);
                const TovColVec after = pointOf(shape.points[nextIndex(i, count)]);
                // Points from the vertex to between its two neighbours, and is worked out once, at
                // the first edge that needs it.
                bisector = (before - point).unit() + (after - point).unit();
                haveBisector = true;
            }
            // Only an edge facing the way the bisector points may push the outline out. For a
            // spike poking up through the bottom edge the bisector points down, so the bottom edge
            // counts and the top one does not, however near the tip is to it.
            if (bisector.dot(e.outward()) >= 0.0f) {
                const float length = RMathUtil::sqrt(length2);
                if (!tracked || g / length > depth) {
                    tracked = true;
                    depth = g / length;
                    normal = TovColVec{e.y, -e.x} * (1.0f / length);
                }
            }
            // Counted even when the bisector ruled the edge out, since being inside depends on
            // every edge.
            ++counter;
            continue;
        }
        if (!moves)
            continue;
        const float k = e.cross(point - (end + a));
        if (k > 0.0f || g == k)
            continue;
        const float f = -g / (k - g);
        if (f > hit.fraction)
            continue;
        // Measured from the edge's first vertex as it stands at moment f, because the edge has
        // moved with the outline.
        const float u = (point - (start + a + motion * f)).dot(e);
        if (u < 0.0f || u > length2)
            continue;
        const float length = RMathUtil::sqrt(length2);
        // The index stored here is the shape's vertex, where pass 1 stores an edge. The normal
        // comes from the outline's edge and points into the outline, away from the vertex it met.
        record(hit, start + motion * f, point, TovColVec{e.y, -e.x} * (1.0f / length), f, shape.code, section,
               shapeIndex, i);
        won = true;
    }
    // Asking for a tracked edge also rules out an outline without vertices, where counter and
    // vertices are both 0.
    if (counter == vertices && tracked && depth < 0.0f && insideWins(depth - 1.0f, hit)) {
        // depth is negative, so the outline moves along the normal until its edge lies on the
        // vertex: -0.5 moves it by 0.5 and is stored as -1.5.
        record(hit, start + normal * -depth, point, normal, depth - 1.0f, shape.code, section, shapeIndex, i);
        won = true;
    }
    return won;
}

// Both pairs of end points strictly on opposite sides.
bool properlyCross(TovColVec a, TovColVec b, TovColVec p, TovColVec q)
{
    // The signs must be strict. A touching end point or segments on one line give a 0, so outlines
    // that merely rest against each other do not cross.
    const float d1 = (b - a).cross(p - a), d2 = (b - a).cross(q - a);
    const float d3 = (q - p).cross(a - p), d4 = (q - p).cross(b - p);
    return ((d1 > 0.0f && d2 < 0.0f) || (d1 < 0.0f && d2 > 0.0f)) &&
           ((d3 > 0.0f && d4 < 0.0f) || (d3 < 0.0f && d4 > 0.0f));
}

} // namespace

bool CTovFieldCol::sweepPolygon(TovColHit& hit, const SectionQuery& query)
{
    const TovColRay& ray = query.ray;
    if (!ray.box)
        return false;
    const TovColPolygon& box = *ray.box;
    const SweepBox swept = sweptBox(box, ray);
    const TovColVec start{ray.startX, ray.startY};
    const TovColVec end{ray.endX, ray.endY};
    bool won = false;
    forEachShape(*query.desc, query.useGrid, swept.minX, swept.minY, swept.maxX, swept.maxY, [&](uint32_t j) {
        const TovColShape& shape = query.desc->shapes[j];
        if (shapeFiltered(shape, ray, swept))
            return;
        // Equal crossings go to the later one, so pass 2 takes a tie from pass 1. The |= makes
        // each call run even after a win, as a later one may be nearer.
        for (uint32_t m = 0; m < vertexCount(box); ++m)
            won |= vertexAgainstEdges(hit, shape, start, end, vertexOf(box, m), query.section, j);
        for (uint32_t i = 0; i < shape.pointCount; ++i)
            won |= edgesAgainstVertex(hit, shape, i, box, start, end, query.section, j);
    });
    return won;
}

// Also prunes m_boxes on the way, dropping entries without an owner or whose owner fails
// m_boxOwnerTest. It reads ray.box unchecked, so the caller must have ruled out null.
void CTovFieldCol::sweepMovingBoxes(TovColHit& hit, const TovColRay& ray)
{
    const TovColPolygon& box = *ray.box;
    const TovColVec start{ray.startX, ray.startY};
    const TovColVec end{ray.endX, ray.endY};
    CTovEnemy* landedOn = nullptr;
    for (auto it = m_boxes.begin(); it != m_boxes.end();) {
        if (!it->owner || (m_boxOwnerTest && !m_boxOwnerTest(it->owner))) {
            it = m_boxes.erase(it);
            continue;
        }
        // The iterator steps on here and not in the loop header, because erase above already
        // returns the next entry.
        const TovColDynamicBox& solid = *it++;
        const bool right = solid.x > ray.startX;
        const bool above = solid.y > ray.startY;
        // Only the outline's face toward the box matters. With maxX 1 and the outline at x 5, a
        // box of half width 2 at x 10 leaves a gap of 5 - 2 - 1 = 2.
        const float reachX = RMathUtil::absf(right ? box.maxX : box.minX);
        const float reachY = RMathUtil::absf(above ? box.maxY : box.minY);
        // The room between the outline's faces and the box's near faces at
        // a point of the motion: at most 0 on both axes where they meet.
        const auto gapX = [&](TovColVec at) { return RMathUtil::absf(at.x - solid.x) - solid.halfWidth - reachX; };
        const auto gapY = [&](TovColVec at) { return RMathUtil::absf(at.y - solid.y) - solid.halfHeight - reachY; };
        const bool metStart = gapX(start) <= 0.0f && gapY(start) <= 0.0f;
        const bool metEnd = gapX(end) <= 0.0f && gapY(end) <= 0.0f;
        if (!metStart && !metEnd)
            continue;
        const TovColVec at = metStart ? start : end;
        // The axis with the smaller gap or depth becomes the contact axis, and a tie goes to y.
        const bool alongY = RMathUtil::absf(gapY(at)) <= RMathUtil::absf(gapX(at));
        // Met at the start: the depth on the pushing axis, as a start-inside
        // answer; met at the end: when the gap on that axis closes.
        float fraction = 0.0f;
        if (metStart) {
            // Stored without the extra -1 that shape answers get, so 0.25 deep gives -0.25. Mere
            // touching gives 0 and is then judged as a crossing.
            fraction = -RMathUtil::absf(alongY ? gapY(start) : gapX(start));
        } else {
            const float open = alongY ? gapY(start) : gapX(start);
            const float shut = alongY ? gapY(end) : gapX(end);
            // A gap of 2 that ends at -2 closes at 0.5. If this axis already overlapped at the
            // start, it has no closing moment and the fraction is 0.
            fraction = open > 0.0f && open != shut ? std::clamp(open / (open - shut), 0.0f, 1.0f) : 0.0f;
        }
        TovColVec pos;
        TovColVec point;
        TovColVec normal;
        if (alongY) {
            const float face = above ? solid.y - solid.halfHeight : solid.y + solid.halfHeight;
            pos = {start.x, above ? face - reachY : face + reachY};
            point = {start.x, face};
            normal = {0.0f, above ? -1.0f : 1.0f};
        } else {
            const float face = right ? solid.x - solid.halfWidth : solid.x + solid.halfWidth;
            const float y = metStart ? start.y : start.y + (end.y - start.y) * fraction;
            pos = {right ? face - reachX : face + reachX, y};
            point = {face, y};
            normal = {right ? -1.0f : 1.0f, 0.0f};
        }
        // The owner of a box met from above is noted even when its candidate loses below, and a
        // later such box replaces it.
        if (alongY && !above)
            landedOn = solid.owner;
        if (candidateWins(fraction, hit)) {
            // Shape -1 marks an answer that belongs to no section shape.
            record(hit, pos, point, normal, fraction, 0, 0, -1, 0);
        }
    }
    // Written on each call, null included, so an owner from an earlier sweep does not linger. A
    // sweep without kMovingBoxes skips this method and leaves the old value.
    m_lastBoxOwner = landedOn;
}

void CTovFieldCol::sweepFieldWalls(TovColHit& hit, const TovColRay& ray) const
{
    const TovColFieldBounds* bounds = getFieldBounds();
    if (!bounds)
        return;
    const TovColPolygon& box = *ray.box;
    const auto wallHit = [&](float wall, float reach, float fraction, TovColVec normal) {
        // A negative fraction is a depth and not a place on the motion, so y then stays at the
        // start.
        const float y = fraction < 0.0f ? ray.startY : ray.startY + (ray.endY - ray.startY) * fraction;
        // reach is signed: for the left wall it is minX, so -1 puts pos 1 to the right of the
        // wall.
        record(hit, {wall - reach, y}, {wall, y}, normal, fraction, 0, 0, -1, 0);
    };
    // The outline's left face relative to the wall at start and end, negative when past it. Going
    // from 3 to -1 gives 0.75, while starting at -2 gives the fraction -2.
    const float a0 = ray.startX + box.minX - bounds->left;
    const float a1 = ray.endX + box.minX - bounds->left;
    if (a0 < 0.0f)
        wallHit(bounds->left, box.minX, a0, {1.0f, 0.0f});
    else if (a1 < 0.0f)
        wallHit(bounds->left, box.minX, a0 / (a0 - a1), {1.0f, 0.0f});
    // The signs turn round for the right wall: positive is past it, so the depth is negated, and
    // going from -3 to 1 gives 0.75.
    const float b0 = ray.startX + box.maxX - bounds->right;
    const float b1 = ray.endX + box.maxX - bounds->right;
    if (b0 > 0.0f)
        wallHit(bounds->right, box.maxX, -b0, {-1.0f, 0.0f});
    else if (b1 > 0.0f)
        wallHit(bounds->right, box.maxX, b0 / (b0 - b1), {-1.0f, 0.0f});
}

bool CTovFieldCol::sweepBox(TovColHit& hit, const TovColRay& ray)
{
    // Comes before the box check so that a query without an outline still leaves a no-hit record.
    // The two helpers below rely on that check.
    beginHit(hit);
    if (!ray.box)
        return false;
    if (ray.flags & TovColRay::kMovingBoxes)
        sweepMovingBoxes(hit, ray);
    if (ray.flags & TovColRay::kFieldWalls)
        sweepFieldWalls(hit, ray);
    // The sections come last and must beat the fraction left by the steps above.
    sectionLoop(hit, ray, Inner::Polygon);
    return finishHit(hit, ray.startTime);
}

bool CTovFieldCol::testBox(const TovColRay& ray)
{
    TovColHit scratch;
    // Two outlines laid like a plus sign have no vertex inside each other, so a sweep without
    // motion misses them and the edge test has to find them.
    return sweepBox(scratch, ray) || overlapBox(ray);
}

// Tests the outline at the start of the motion only. One outline wholly inside the other crosses
// no edges and gives false; in testBox the sweep's start-inside answers cover that case.
bool CTovFieldCol::overlapShapes(const SectionQuery& query)
{
    const TovColRay& ray = query.ray;
    const TovColPolygon& box = *ray.box;
    const SweepBox swept = sweptBox(box, ray);
    const TovColVec start{ray.startX, ray.startY};
    const uint32_t vertices = vertexCount(box);
    bool crossed = false;
    forEachShape(*query.desc, query.useGrid, swept.minX, swept.minY, swept.maxX, swept.maxY, [&](uint32_t j) {
        const TovColShape& shape = query.desc->shapes[j];
        // The visit cannot stop forEachShape, so after the first crossing the remaining shapes
        // return at once.
        if (crossed || shapeFiltered(shape, ray, swept))
            return;
        for (uint32_t m = 0; m < vertices && !crossed; ++m) {
            const TovColVec a = start + vertexOf(box, m);
            const TovColVec b = start + vertexOf(box, nextIndex(m, vertices));
            for (uint32_t i = 0; i < shape.pointCount && !crossed; ++i)
                crossed = properlyCross(a, b, pointOf(shape.points[i]),
                                        pointOf(shape.points[nextIndex(i, shape.pointCount)]));
        }
    });
    return crossed;
}

// A yes or no needs no world position, so nothing is converted for moving sections. Moving boxes
// and field walls are not looked at here.
bool CTovFieldCol::overlapBox(const TovColRay& ray) const
{
    if (!ray.box)
        return false;
    SectionQuery query;
    for (uint32_t section = 0; section < m_sectionCount; ++section) {
        if (sectionQuery(section, ray, query) && overlapShapes(query))
            return true;
    }
    return false;
}
