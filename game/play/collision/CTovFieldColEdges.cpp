// Nearest-edge searches, for crawling and hanging creatures.
#include <numbers>

#include "game/play/collision/CTovFieldCol.h"
#include "game/play/collision/TovColInner.h"

using namespace TovColInner;

// Searches the edges of the visible sections for the one nearest to a point, keeping the smallest
// squared distance so far. findClosestEdge takes any edge; findNearestEdge admits only those close
// to level whose line is not below the point. Points of moving sections are brought into world
// space first, so the result holds world coordinates. The edge mask is not consulted, and shapes
// are scanned without the strips. On equal distances the edge found first stays.
bool CTovFieldCol::findEdge(bool nearHorizontal, float maxAngle, TovColNearest* nearest, float x, float y) const
{
    TovColNearest scratch;
    TovColNearest& out = nearest ? *nearest : scratch;
    // Reset before the search, so a failed one does not leave an older result behind.
    out = TovColNearest();
    const TovColVec at{x, y};
    constexpr float kPi = std::numbers::pi_v<float>;
    float best = 0.0f;
    bool found = false;
    for (uint32_t section = 0; section < m_sectionCount; ++section) {
        const TovColSectionDesc* desc = visibleDesc(section);
        if (!desc)
            continue;
        const TovColSectionState& state = m_states[section];
        const bool moving = state.flags & TovColSectionState::kMoving;
        const auto world = [&](const TovColPoint& p) {
            TovColVec out{p.x, p.y};
            if (moving)
                state.current.apply(p.x, p.y, out.x, out.y);
            return out;
        };
        for (uint32_t j = 0; j < desc->shapeCount; ++j) {
            const TovColShape& shape = desc->shapes[j];
            for (uint32_t i = 0; i < shape.pointCount; ++i) {
                const TovColVec a = world(shape.points[i]);
                const TovColVec b = world(shape.points[nextIndex(i, shape.pointCount)]);
                const TovColVec e = b - a;
                const float length2 = e.lengthSquared();
                // Keeps the divisions by length2 below defined.
                if (length2 == 0.0f)
                    continue;
                const float t = (at - a).dot(e);
                if (nearHorizontal) {
                    const float angle = RMathUtil::absf(RMathUtil::atan2(e.y, e.x));
                    // An edge may run either way, so angles near pi count as level too: with
                    // maxAngle 0.5, an edge at 3.0 passes because pi - 3.0 is about 0.14.
                    if (angle > maxAngle && kPi - angle > maxAngle)
                        continue;
                    // Height of the edge's line at the foot of the perpendicular, which may lie
                    // beyond the edge's ends.
                    if (a.y + e.y * (t / length2) < y)
                        continue;
                }
                float distance2 = 0.0f;
                if (t < 0.0f) {
                    distance2 = (at - a).lengthSquared();
                } else if (t > length2) {
                    distance2 = (at - b).lengthSquared();
                } else {
                    // The cross product is the edge's length times the distance. For an edge from
                    // (0, 0) to (4, 0) and the point (1, 2) it is 8, and 64 / 16 gives a squared
                    // distance of 4.
                    const float c = e.cross(at - a);
                    distance2 = c * c / length2;
                }
                if (found && distance2 >= best)
                    continue;
                found = true;
                best = distance2;
                // The last value is the foot's place along the edge, not clamped: below 0 or above
                // 1 means an end point was nearest.
                out = {static_cast<int32_t>(section), static_cast<int32_t>(j), static_cast<int32_t>(i),
                       a.x, a.y, b.x, b.y, t / length2};
            }
        }
    }
    return found;
}

// The angle is not looked at here, so 0 is only a filler.
bool CTovFieldCol::findClosestEdge(TovColNearest* nearest, float x, float y) const
{
    return findEdge(false, 0.0f, nearest, x, y);
}

bool CTovFieldCol::findNearestEdge(float maxAngle, TovColNearest* nearest, float x, float y) const
{
    return findEdge(true, maxAngle, nearest, x, y);
}
