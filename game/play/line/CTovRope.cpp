/*
 * Bends the line round corners of the hit map, straightens it again and measures its stretch.
 * update places the ends, carries wrapped points along with moving sections, sweeps the lure's
 * path while it flies, rewraps every segment and then measures; a failure at any stage is reported
 * as a break. Previous positions are refreshed only after all this, because the sweep and the
 * choice of corners compare this step with the last. reelIn and calcTension work on the points and
 * lengths that update leaves behind.
 */
#include "game/play/line/CTovRope.h"

#include <algorithm>

#include "game/play/collision/CTovFieldCol.h"

namespace {

// A sudden jump of the stretched length breaks the line.
constexpr float kSnapScale = 1.1f;
// From a length of 10, reaching 12.5 in one step breaks the line; from 0 it takes 1.5.
constexpr float kSnapMargin = 1.5f;

TovColRay segmentRay(TovColVec from, TovColVec to)
{
    TovColRay ray;
    ray.startX = from.x;
    ray.startY = from.y;
    ray.endX = to.x;
    ray.endY = to.y;
    return ray;
}

// Turns a direction without moving it, so it suits normals but not positions.
TovColVec rotate(const TovColTransform& pose, TovColVec v)
{
    return {pose.c * v.x + pose.s * v.y, pose.c * v.y - pose.s * v.x};
}

// The side is stored with the point, so that wrapSegments can tell later when the bend has
// reversed.
uint32_t turnSide(TovColVec before, TovColVec corner, TovColVec after)
{
    return (corner - before).cross(after - corner) > 0.0f ? TovRopePoint::kLeftTurn : 0u;
}

} // namespace

int32_t CTovRope::clear()
{
    count = 0;
    stretched = 0.0f;
    natural = 0.0f;
    endX = endY = endZ = 0.0f;
    lureZ = 0.0f;
    return 0;
}

int32_t CTovRope::update(int32_t mode, bool resetPrevious, const TovRopeEnds& ends)
{
    // While retracting, the lure end belongs to reelIn and is not overwritten here.
    if (mode == kFlying || mode == kFastened) {
        TovRopePoint& first = points[0];
        first.x = ends.tailX;
        first.y = ends.tailY;
        first.contact = {};
        // With equal positions sweepTail sees no movement, so a lure that was placed rather than
        // flown wraps nothing.
        if (resetPrevious) {
            first.prevX = first.x;
            first.prevY = first.y;
        }
    }
    if (count < 2) {
        count = 2;
        points[0].contact = {};
        points[0].prevX = points[0].x;
        points[0].prevY = points[0].y;
        points[1].x = points[1].prevX = ends.heroineX;
        points[1].y = points[1].prevY = ends.heroineY;
    }
    TovRopePoint& last = points[count - 1];
    // prevX and prevY keep last step's values here; findObstacle needs them to see which side the
    // segment came from.
    last.x = ends.heroineX;
    last.y = ends.heroineY;
    last.contact = {};
    endX = ends.heroineX;
    endY = ends.heroineY;
    endZ = 0.0f;
    lureZ = ends.lureZ;

    if (!carryOnMovingSections())
        return -1;
    if (mode == kFlying && !sweepTail())
        return -1;
    if (!wrapSegments())
        return -1;

    const float before = stretched;
    float sum = 0.0f;
    for (uint16_t i = 0; i < count; ++i) {
        TovRopePoint& p = points[i];
        // Each length reaches to the next point, so the last point has 0.
        p.length = i + 1 < count ? (at(points[i + 1]) - at(p)).length() : 0.0f;
        p.prevX = p.x;
        p.prevY = p.y;
        sum += p.length;
    }
    stretched = sum;
    // While fastened, natural keeps its last value, and whatever the line gains beyond it is
    // stretch. In the other modes both lengths are equal and there is no tension.
    if (mode != kFastened)
        natural = sum;
    return sum >= before * kSnapScale + kSnapMargin ? -1 : 1;
}

bool CTovRope::carryOnMovingSections()
{
    if (!m_col)
        return true;
    for (uint16_t i = 0; i < count; ++i) {
        TovRopePoint& p = points[i];
        if (p.contact.shape < 0)
            continue;
        const TovColSectionState* state = m_col->getMovingSection(p.contact.section);
        if (!state)
            continue;
        float localX, localY, dx, dy;
        // The point is taken back into the section's own coordinates with the previous pose, and
        // the section's motion this frame then gives its shift.
        state->previousInverse.apply(p.x, p.y, localX, localY);
        TovColSectionState::getFrameMotion(state, localX, localY, dx, dy);
        if (dx == 0.0f && dy == 0.0f)
            continue;
        TovColRay ray = segmentRay(at(p), at(p) + TovColVec{dx, dy});
        ray.skipShape = m_col->getShape(p.contact.section, p.contact.shape);
        TovColHit hit;
        float before[2], after[2];
        // If the shift runs into another shape whose surface faces the corner, the line is pinched
        // between the two and breaks. Only the sign of the product counts, so the summed vector
        // needs no scaling.
        if (m_col->raycast(hit, ray) && m_col->getEdgeInfo(before, after, p.contact)) {
            const TovColVec normal = rotate(state->current, {before[0] + after[0], before[1] + after[1]});
            if (TovColVec{hit.normalX, hit.normalY}.dot(normal) < 0.0f)
                return false;
        }
        p.x += dx;
        p.y += dy;
    }
    return true;
}

// Catches corners that the lure passed within one step. When its path crosses an edge, the line is
// laid round the end of that edge lying in the direction of travel.
bool CTovRope::sweepTail()
{
    if (!m_col)
        return true;
    TovRopePoint& first = points[0];
    const TovColVec from{first.prevX, first.prevY};
    if (from == at(first))
        return true;
    TovColHit hit;
    if (!m_col->raycast(hit, segmentRay(from, at(first))))
        return true;
    TovColContact near = hit.contact;
    TovColContact far = hit.contact;
    TovColVec nearAt, farAt;
    // Without two usable corners the line goes on unwrapped; this is not a break.
    if (!m_col->walkContact(far, 1) || !cornerAt(near, nearAt) || !cornerAt(far, farAt))
        return true;
    const bool towardFar = (farAt - nearAt).dot(at(first) - from) > 0.0f;
    const TovColContact corner = towardFar ? far : near;
    const TovColVec where = towardFar ? farAt : nearAt;
    TovColRay back = segmentRay(where, at(first));
    back.flags = TovColRay::kSkipEndPointEdges;
    TovColHit blocked;
    // If the way from the corner to the lure is blocked as well, one corner can't explain the path
    // and the line breaks.
    if (m_col->raycast(blocked, back))
        return false;
    return insertPoint(1, where, corner, towardFar ? TovRopePoint::kLeftTurn : 0u);
}

bool CTovRope::wrapSegments()
{
    for (uint16_t i = 0; i + 1 < count; ++i) {
        // Drops a point once its bend has turned against the stored side, then tests the one
        // before it, whose own bend changed with the removal. An exactly straight line keeps its
        // point.
        while (i > 0 && points[i].contact.shape >= 0) {
            const float bend = (at(points[i]) - at(points[i - 1])).cross(at(points[i + 1]) - at(points[i]));
            const float kept = (points[i].side & TovRopePoint::kLeftTurn) ? bend : -bend;
            if (kept >= 0.0f)
                break;
            removePoint(i);
            --i;
        }
        if (!m_col)
            continue;
        const TovRopePoint& p = points[i];
        if (i > 0 && p.contact.shape >= 0) {
            const bool left = p.side & TovRopePoint::kLeftTurn;
            TovColContact vertex = p.contact;
            TovColVec where;
            if (m_col->walkContact(vertex, left ? -1 : 1) && cornerAt(vertex, where) &&
                !m_col->isSameChain(vertex, points[i + 1].contact)) {
                // The bend the unwrap test will see at the vertex, so that a
                // vertex taken is never dropped again in the same step.
                const float bend = (where - at(p)).cross(at(points[i + 1]) - where);
                if ((left ? bend : -bend) >= 0.0f && where != at(p)) {
                    if (!insertPoint(i + 1, where, vertex, p.side))
                        return false;
                    // The loop goes on from the new vertex, so several can be taken in one pass
                    // until the points run out.
                    continue;
                }
            }
        }
        TovColContact corner;
        TovColVec where;
        if (findObstacle(i, corner, where)) {
            // The next turn of the loop checks the part from this corner onward; the part before
            // it is looked at again in the next update.
            if (!insertPoint(i + 1, where, corner, turnSide(at(points[i]), where, at(points[i + 1]))))
                return false;
        }
    }
    return true;
}

bool CTovRope::findObstacle(uint16_t index, TovColContact& corner, TovColVec& where) const
{
    const TovRopePoint& p = points[index];
    const TovRopePoint& next = points[index + 1];
    TovColRay ray = segmentRay(at(p), at(next));
    ray.startTime = 1.0f;
    ray.flags = TovColRay::kSkipEndPointEdges;
    // The segment starts on this shape and would otherwise hit it at once.
    if (p.contact.shape >= 0)
        ray.skipShape = m_col->getShape(p.contact.section, p.contact.shape);
    TovColHit hit;
    if (!m_col->raycast(hit, ray))
        return false;
    TovColContact a = hit.contact;
    TovColContact b = hit.contact;
    TovColVec aAt, bAt;
    if (!m_col->walkContact(b, 1) || !cornerAt(a, aAt) || !cornerAt(b, bAt))
        return false;
    if (m_col->isSameChain(a, next.contact) || m_col->isSameChain(b, next.contact))
        return false;
    // The corner on the side the segment came from; without a sweep, the
    // one nearer the line.
    const TovColVec direction = at(next) - at(p);
    // The middle of last step's segment, seen from p; the sign of its cross product tells the side
    // the line came from.
    const TovColVec before = TovColVec{(p.prevX + next.prevX) * 0.5f, (p.prevY + next.prevY) * 0.5f} - at(p);
    const float came = direction.cross(before);
    const float sideA = direction.cross(aAt - at(p));
    const float sideB = direction.cross(bAt - at(p));
    bool takeA;
    // The side decides only if the corners lie on opposite sides of the line. Otherwise the
    // smaller cross product wins, which is the nearer corner, since both share the same direction.
    if (came != 0.0f && (sideA > 0.0f) != (sideB > 0.0f))
        takeA = (sideA > 0.0f) == (came > 0.0f);
    else
        takeA = std::abs(sideA) <= std::abs(sideB);
    corner = takeA ? a : b;
    where = takeA ? aAt : bAt;
    return true;
}

bool CTovRope::cornerAt(const TovColContact& contact, TovColVec& where) const
{
    return m_col->getShapePointWorld(where.x, where.y, contact);
}

bool CTovRope::insertPoint(uint16_t index, TovColVec where, const TovColContact& contact, uint32_t side)
{
    // A full list returns false, which update passes on as a break.
    if (count >= kMaxPoints)
        return false;
    std::copy_backward(points.begin() + index, points.begin() + count, points.begin() + count + 1);
    ++count;
    TovRopePoint& p = points[index];
    // Equal previous values keep the new point from looking as if it had moved.
    p.x = p.prevX = where.x;
    p.y = p.prevY = where.y;
    p.length = 0.0f;
    p.side = side;
    p.contact = contact;
    return true;
}

void CTovRope::removePoint(uint16_t index)
{
    std::copy(points.begin() + index + 1, points.begin() + count, points.begin() + index);
    --count;
}

// With segments of 3 and 5, an amount of 4 uses up the first and slides the lure 1 along the
// second, returning 1.
int32_t CTovRope::reelIn(float amount, bool stopAtCorner)
{
    while (count >= 2) {
        TovRopePoint& first = points[0];
        const TovColVec span = at(points[1]) - at(first);
        const float d = span.length();
        // For an amount of 0 or more this also rules out dividing by a zero length.
        if (amount < d) {
            const TovColVec move = span * (amount / d);
            first.x += move.x;
            first.y += move.y;
            // The previous position moves too, so the slide isn't taken for flight by a later
            // sweep.
            first.prevX += move.x;
            first.prevY += move.y;
            first.contact = {};
            return 1;
        }
        amount -= d;
        removePoint(0);
        const TovRopePoint& corner = points[0];
        // A corner whose shape code has bit 0x08 doesn't stop the lure. At any other the rest of
        // the amount is dropped.
        if (stopAtCorner && count > 1 && corner.contact.shape >= 0 && m_col) {
            const TovColShape* shape = m_col->getShape(corner.contact.section, corner.contact.shape);
            if (shape && !(shape->code & 0x08))
                return 2;
        }
    }
    return 0;
}

void CTovRope::calcTension(float factor, TovRopePull& pull, int32_t end, float cap) const
{
    if (natural >= stretched || count < 2)
        return;
    const float over = stretched - natural;
    // A stretch of 2 gives a strength of 0.064. With factor 1 and cap 0.05 the move is cut to
    // 0.05, and the strength shrinks in the same proportion.
    float strength = over * over * kTension;
    float move = strength * factor;
    if (cap > 0.0f && move >= cap) {
        strength *= cap / move;
        move = cap;
    }
    const TovRopePoint& from = end == 1 ? points[0] : points[count - 1];
    const TovRopePoint& to = end == 1 ? points[1] : points[count - 2];
    // Lengths are stored on the point nearer the lure, so at the heroine's end the last segment's
    // length is in the point before hers.
    const float length = end == 1 ? from.length : to.length;
    // The lure sitting on the next point has no direction to pull along.
    if (length < 1e-6f)
        return;
    pull.directionX = (to.x - from.x) / length;
    pull.directionY = (to.y - from.y) / length;
    pull.strength = strength;
    // The move is added to what pull already holds, while direction and strength are overwritten.
    pull.x += pull.directionX * move;
    pull.y += pull.directionY * move;
}
