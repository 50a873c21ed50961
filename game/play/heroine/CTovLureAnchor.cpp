// The fastened lure: its anchor on the hit map, the reeling and its turn
// along the line.
#include <algorithm>
#include <cmath>

#include "game/play/collision/CTovFieldCol.h"
#include "game/play/heroine/CTovLure.h"
#include "game/play/heroine/CTovPlayer.h"

namespace {

constexpr uint16_t kBounceBit = 0x08;
// One aim step is 6 degrees, so 60 steps make a full turn and the aim sums below wrap modulo 60.
constexpr float kStepAngle = 3.14159265f / 30.0f;
// Limits a frame's turn to 72 degrees either way, for the wanted turn as well as for the detours
// tried around an obstacle.
constexpr int32_t kMaxTurn = 12;
// Frames a reel press only counts before the length changes.
constexpr int16_t kReelDelay = 4;
constexpr int16_t kGroundLatch = 12;
constexpr int32_t kMaxWalks = 3;
// Surface speeds cross at most this many edges in one frame.
constexpr int32_t kMaxSlideEdges = 64;

TovColTransform poseAt(const TovColSectionState& state, float time)
{
    const float t = std::clamp(time, 0.0f, 1.0f);
    const TovColTransform& a = state.previous;
    const TovColTransform& b = state.current;
    TovColTransform pose{a.s + (b.s - a.s) * t, a.c + (b.c - a.c) * t, a.tx + (b.tx - a.tx) * t,
                         a.ty + (b.ty - a.ty) * t};
    // Blending sine and cosine separately shortens the pair: halfway between 0 and 90 degrees
    // gives 0.5 and 0.5, length 0.707. Dividing by the length makes it a pure rotation again; a
    // blend that cancels to zero is left as it is.
    const float length = TovColVec{pose.s, pose.c}.length();
    if (length > 0.0f) {
        pose.s /= length;
        pose.c /= length;
    }
    return pose;
}

} // namespace

// The order matters: the lure is first carried and put on its anchor, then turned and the rope
// stepped from that place, and only a line that survived all this is reeled. Each failure returns
// at once, after the line has been released or set retracting.
void CTovLure::updateFixed(uint16_t actionBits)
{
    TovColHit hit;
    const bool carried = !hooked && followMovingSection(&hit);
    // Only a surface facing the same way as the present offset may take over the anchor; after any
    // other hit the old anchor is kept and followed.
    if (carried && TovColVec{hit.normalX, hit.normalY}.dot({offsetX, offsetY}) > 0.0f) {
        const bool bounced = hit.code & kBounceBit;
        if (bounced || !insideField(hit.pointX, hit.pointY)) {
            retractFromAnchor(bounced);
            return;
        }
        attachToEdge(hit);
    }
    if (!followAnchor(carried)) {
        retractFromAnchor(false);
        return;
    }
    if (alignToLine(true) || stepRope(CTovRope::kFastened, false) < 0) {
        flags |= kComingBack;
        release(true, true);
        return;
    }
    // With the default limit of 5.26 the line lets go once it is stretched 4.5 beyond its natural
    // length, so a natural length of 2 gives way at 6.5.
    if (rope.stretched >= rope.natural + fastenedLimit - 0.76f) {
        flags |= kComingBack;
        release(false, false);
        return;
    }
    reel(actionBits);
}

// Turns the up and down bits into d: 1 lets line out, -1 takes it in, -2 takes it in at the slower
// standing rate. Both bits together, or climbing, give 0, which also restarts the press delay.
void CTovLure::reel(uint16_t actionBits)
{
    const uint16_t herState = owner ? owner->state : 0;
    const bool climbing = herState & (CTovPlayer::kLadder | CTovPlayer::kLedge);
    const bool up = actionBits & CTovPlayer::kUp, down = actionBits & CTovPlayer::kDown;
    int32_t d = climbing ? 0 : down && !up ? -1 : up && !down ? 1 : 0;
    if ((herState & CTovPlayer::kGround) && !climbing)
        groundReelLatch = kGroundLatch;
    else if (groundReelLatch > 0)
        --groundReelLatch;
    // The latch is refilled to 12 on the ground and counts down off it, so the standing rate lasts
    // 11 more frames after she leaves the ground.
    if (groundReelLatch != 0 && d == -1)
        d = -2;
    if (d == 0) {
        reelCounter = 0;
        reelDirection = 0;
        return;
    }
    const int16_t end = d < 0 ? -kReelDelay : kReelDelay;
    // From rest, four frames only count and the fifth changes the length. Reversing straight from
    // a full count takes eight, since the counter has to run from one end to the other.
    if (reelCounter != end) {
        reelCounter = int16_t(reelCounter + (d < 0 ? -1 : 1));
    } else if (d > 0) {
        if (rope.natural >= fastenedLimit)
            d = 0;
        else
            rope.natural = std::min(fastenedLimit, rope.natural + 0.08f);
    } else {
        const bool standing = d == -2;
        // Reeling in stops 1.7 short of the stretched length, or 1.445 when standing: at a stretch
        // of 5 the floors are 3.3 and 3.555. The natural length may go below zero, down to -0.8,
        // and one already under the floor is not raised.
        const float floor = std::max(-0.8f, rope.stretched - 1.7f + (standing ? 0.255f : 0.0f));
        const float step = standing ? 0.0525f : 0.075f;
        if (rope.natural > floor) {
            rope.natural = std::max(floor, rope.natural - step);
            if (rope.natural == floor)
                d = 0;
        } else {
            d = 0;
        }
    }
    reelDirection = int16_t(d);
}

void CTovLure::retractFromAnchor(bool bounced)
{
    state = kRetracting;
    playClip(u"play_attack");
    if (bounced)
        spawnBounceEffect();
    flags |= kComingBack;
    // The rope still takes a fastened step this frame from the lure's last place; a blocked turn
    // is ignored here, and only a failed rope step releases the line.
    alignToLine(true);
    if (stepRope(CTovRope::kFastened, false) < 0)
        release(true, true);
}

void CTovLure::attachToEdge(const TovColHit& hit)
{
    anchor = hit.contact;
    offsetX = hit.normalX * kOffset;
    offsetY = hit.normalY * kOffset;
    anchorFraction = 0.0f;
    TovColVec a, b;
    if (!anchorEdge(a, b))
        return;
    const TovColVec edge = b - a;
    const float length2 = edge.lengthSquared();
    // Projects the hit onto the edge: on one from (0,0) to (4,0), a hit at (1,0) gives 4 / 16 =
    // 0.25. An edge that is unreadable or has no length leaves the fraction at 0, its start.
    if (length2 > 0.0f)
        anchorFraction = std::clamp((TovColVec{hit.pointX, hit.pointY} - a).dot(edge) / length2, 0.0f, 1.0f);
}

// Recomputes the lure's place from contact, fraction and offset, so it moves along with the
// section. A false result leaves the retracting to the caller, and the lure may already have been
// moved when it lies outside the field.
bool CTovLure::followAnchor(bool carried)
{
    if (hooked) {
        followHooked();
        return true;
    }
    CTovFieldCol* col = hitMap();
    if (!col)
        return false;
    const TovColSectionState* section = col->getSectionState(anchor.section);
    const TovColShape* shape = col->getShape(anchor.section, anchor.shape);
    TovColVec a, b;
    if (!section || !(section->flags & TovColSectionState::kEnabled) || !shape || !anchorEdge(a, b))
        return false;
    const TovColVec old{x, y};
    if (carried) {
        // A carried lure already has its new position, so the fraction is derived from that
        // instead. If it lies past an end, the neighbouring edge is tried; at a corner outside
        // both edges this could swing back and forth, so after three walks the fraction stays at
        // the end last entered.
        for (int32_t walks = 0; walks < kMaxWalks; ++walks) {
            const TovColVec edge = b - a;
            const float length2 = edge.lengthSquared();
            const float t = length2 > 0.0f ? (old - a).dot(edge) / length2 : 0.0f;
            if (t >= 0.0f && t <= 1.0f) {
                anchorFraction = t;
                break;
            }
            if (!walkAnchor(t < 0.0f ? -1 : 1) || !anchorEdge(a, b))
                return false;
            anchorFraction = t < 0.0f ? 1.0f : 0.0f;
        }
    }
    std::array<TovColVec, 8> corners;
    uint32_t cornerCount = 0;
    const float speed = col->getSurfaceValue(anchor.section, shape->code);
    if (speed != 0.0f && (!slideAnchor(speed, corners, cornerCount) || !anchorEdge(a, b)))
        return false;
    const TovColVec target = a + (b - a) * anchorFraction + TovColVec{offsetX, offsetY};
    // Through each corner passed, so the path never cuts across the solid.
    TovColVec from = old;
    for (uint32_t i = 0; i <= cornerCount; ++i) {
        const TovColVec to = i < cornerCount ? corners[i] : target;
        TovColRay ray;
        ray.startX = from.x;
        ray.startY = from.y;
        ray.endX = to.x;
        ray.endY = to.y;
        // The shape being ridden is left out of the test, or its own edge could stop the lure
        // sliding along it.
        ray.skipShape = col->getShape(anchor.section, anchor.shape);
        TovColHit hit;
        if (col->raycast(hit, ray)) {
            if (hit.code & kBounceBit)
                return false;
            // Another shape in the way becomes the new anchor, and the rest of this frame's path
            // is dropped.
            attachToEdge(hit);
            x = hit.pointX + offsetX;
            y = hit.pointY + offsetY;
            return insideField(x, y);
        }
        from = to;
    }
    x = target.x;
    y = target.y;
    return insideField(x, y);
}

// Moves the anchor by a signed distance along the outline, negative meaning backward. With 0.9 of
// an edge of length 2 and a distance of 0.5, along is 2.3; the walk forward leaves 0.3 to cover on
// the next edge.
bool CTovLure::slideAnchor(float distance, std::array<TovColVec, 8>& corners, uint32_t& cornerCount)
{
    TovColVec a, b;
    if (!anchorEdge(a, b))
        return false;
    float along = anchorFraction * (b - a).length() + distance;
    for (int32_t edges = 0; edges < kMaxSlideEdges; ++edges) {
        const float length = (b - a).length();
        if (along >= 0.0f && along <= length) {
            anchorFraction = length > 0.0f ? along / length : 0.0f;
            return true;
        }
        const bool forward = along > length;
        // Taken before the walk, because walkAnchor replaces the offset with the next edge's.
        const TovColVec corner = (forward ? b : a) + TovColVec{offsetX, offsetY};
        if (cornerCount < corners.size())
            corners[cornerCount++] = corner;
        if (!walkAnchor(forward ? 1 : -1) || !anchorEdge(a, b))
            return false;
        // Going forward, the length of the edge just left is subtracted; going backward, that of
        // the edge just entered is added, since a and b were read anew. So -0.3 becomes 0.7 on an
        // edge of length 1.
        along = forward ? along - length : along + (b - a).length();
    }
    anchorFraction = along < 0.0f ? 0.0f : 1.0f;
    return true;
}

// The edge runs from the anchor's own point to the next one, found by walking a copy so that the
// anchor stays put. On false the two outputs may be only partly written.
bool CTovLure::anchorEdge(TovColVec& from, TovColVec& to) const
{
    const CTovFieldCol* col = hitMap();
    TovColContact next = anchor;
    return col && col->getShapePointWorld(from.x, from.y, anchor) && col->walkContact(next, 1) &&
           col->getShapePointWorld(to.x, to.y, next);
}

// Moves to the neighbouring edge and renews the offset from its outward normal, but leaves
// anchorFraction to the caller, who knows which end was entered. The anchor has already moved if
// the new edge cannot be read.
bool CTovLure::walkAnchor(int32_t direction)
{
    const CTovFieldCol* col = hitMap();
    TovColContact walked = anchor;
    if (!col || !col->walkContact(walked, direction))
        return false;
    anchor = walked;
    TovColVec a, b;
    if (!anchorEdge(a, b))
        return false;
    const TovColVec normal = (b - a).outward().unit() * kOffset;
    offsetX = normal.x;
    offsetY = normal.y;
    return true;
}

bool CTovLure::followMovingSection(TovColHit* out)
{
    CTovFieldCol* col = hitMap();
    if (!col)
        return false;
    TovColRay ray;
    // A ray without length finds a section that sweeps over the resting lure during the frame.
    ray.startX = ray.endX = x;
    ray.startY = ray.endY = y;
    TovColHit hit;
    if (!col->raycast(hit, ray))
        return false;
    const TovColSectionState* section = col->getMovingSection(hit.contact.section);
    if (!section)
        return false;
    float localX, localY;
    // The lure's place is taken into the section's space at the moment of contact and brought out
    // with the current pose, so it gets just the motion left after the touch.
    poseAt(*section, hit.time).inverse().apply(x, y, localX, localY);
    section->current.apply(localX, localY, x, y);
    x += hit.normalX * kOffset;
    y += hit.normalY * kOffset;
    if (out)
        *out = hit;
    return true;
}

bool CTovLure::alignToLine(bool fastened)
{
    if (rope.count < 2)
        return false;
    const TovColVec next = rope.count == 2 ? TovColVec{endX, endY} : TovColVec{rope.points[1].x, rope.points[1].y};
    const TovColVec toLure = TovColVec{x, y} - next;
    int32_t target = 0;
    if (toLure.lengthSquared() > 0.0f) {
        const int32_t wanted = int32_t(std::lround(std::atan2(toLure.x, toLure.y) / kStepAngle));
        // Wraps the difference into -30 to 29, the shorter way round: from step 58 to step 2, -56
        // becomes 34 and then 4.
        const int32_t difference = ((wanted - aimStep) % 60 + 90) % 60 - 30;
        target = std::clamp(difference, -kMaxTurn, kMaxTurn);
    }
    const auto take = [&](int32_t turn) {
        setAim(int16_t((aimStep + turn + 60) % 60));
        tailX = x - directionX * kTail;
        tailY = y - directionY * kTail;
    };
    bool blocksSide = false;
    if (tailFree(target, fastened, blocksSide)) {
        take(target);
        return false;
    }
    // The nearer turns first, alternating between the two sides.
    const int32_t s = target < 0 ? -1 : 1;
    bool open[2] = {true, true};
    for (int32_t k = 1; open[0] || open[1]; ++k) {
        for (int32_t side = 0; side < 2; ++side) {
            // Side 0 goes back from the target through smaller turns, side 1 beyond it: a target
            // of 10 tries 9, 11, 8, 12, 7, then side 1 is closed and side 0 runs on to -12.
            const int32_t turn = side == 0 ? target - k * s : target + k * s;
            if (!open[side])
                continue;
            if (std::abs(turn) > kMaxTurn) {
                open[side] = false;
                continue;
            }
            if (tailFree(turn, fastened, blocksSide)) {
                take(turn);
                return false;
            }
            if (blocksSide)
                open[side] = false;
        }
    }
    // With no free turn the aim stays, but the tail is still recomputed for the lure's new place.
    // The fastened line is released on this result; the flying one ignores it.
    take(0);
    return true;
}

bool CTovLure::tailFree(int32_t turn, bool fastened, bool& blocksSide) const
{
    blocksSide = false;
    const CTovFieldCol* col = hitMap();
    if (!col)
        return true;
    const float a = float((aimStep + turn + 60) % 60) * kStepAngle;
    TovColRay ray;
    ray.startX = x;
    ray.startY = y;
    ray.endX = x - std::sin(a) * kTail;
    ray.endY = y - std::cos(a) * kTail;
    // Where the sections stand now, not a sweep through this frame.
    ray.startTime = 1.0f;
    TovColHit hit;
    if (!col->raycast(hit, ray))
        return true;
    // An obstacle of another section on the side the tail is swinging toward would also stop wider
    // turns that way, so the search drops that side.
    if (fastened && !hooked && hit.contact.section != anchor.section && turn != 0) {
        // The side the tail swings toward as the aim turns clockwise.
        const TovColVec swing{-directionY, directionX};
        const float side = (TovColVec{hit.pointX, hit.pointY} - TovColVec{x, y}).dot(swing);
        blocksSide = (side > 0.0f) == (turn > 0);
    }
    return false;
}
