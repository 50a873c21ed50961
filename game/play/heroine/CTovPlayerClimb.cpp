/*
 * Moves the heroine while a ladder line or a ledge corner, not free movement, decides where she
 * is. On a ladder the crush test comes first, then letting go sideways, then a climb step along
 * the line that may hand her over to the ground. For a ledge, findLedge picks a corner, and
 * updateLedgeClimb looks that corner up again in world space on each call, so she follows a
 * section that moves. Both updates finish by setting the drawn position and passing request to
 * setAnimation.
 */
#include <algorithm>
#include <cmath>

#include "game/play/CTovFieldWorld.h"
#include "game/play/collision/CTovFieldCol.h"
#include "game/play/heroine/CTovPlayer.h"

namespace {

constexpr float kHalfWidth = CTovPlayer::kHalfWidth;
constexpr float kTop = CTovPlayer::kTop;

// The pointed polygon of the ladder crush test.
TovColPolygon pointedPolygon()
{
    // The corners run clockwise from the upper left and end in a single low point under her
    // centre; the bounds have to enclose all five.
    TovColPolygon p;
    p.minX = -kHalfWidth;
    p.minY = -CTovPlayer::kFeet;
    p.maxX = kHalfWidth;
    p.maxY = kTop;
    p.vertexCount = 5;
    p.vertices[0] = {-kHalfWidth, kTop};
    p.vertices[1] = {kHalfWidth, kTop};
    p.vertices[2] = {kHalfWidth, -0.49875f};
    p.vertices[3] = {0.0f, -CTovPlayer::kFeet};
    p.vertices[4] = {-kHalfWidth, -0.49875f};
    return p;
}

constexpr float kLedgeReach = 0.4325f;
// The two limits serve twice in findLedge: as the heights of its two probes, and as the range in
// which the corner must lie above her.
constexpr float kLedgeLow = 0.1f;
constexpr float kLedgeHigh = 0.5175f;
// About the sine of 5 degrees, so a wall may lean that far and still count as vertical.
constexpr float kVerticalWall = 0.087156f;

} // namespace

bool CTovPlayer::ladderTop(float& topY, float& lineX) const
{
    TovColLine scratch;
    const TovColLine* ladder = hitMap ? hitMap->getLine(scratch, ladderSection, ladderLine) : nullptr;
    if (!ladder)
        return false;
    topY = ladder->topY;
    lineX = ladder->x;
    return true;
}

void CTovPlayer::updateOnLadder(int32_t h, int32_t v)
{
    state |= kBusy | kLineFree | kPosing;
    speedX = speedY = 0.0f;
    // Only an overlap that her own climb did not make crushes her: a ladder
    // may lead up through a floor.
    if (!ladderInside && ladderOverlaps() && setReaction(0x2005)) {
        // Set only when setReaction accepted the death; updateDeath then holds her in place.
        state |= kCrushed;
        return;
    }
    float topY = 0.0f, lineX = 0.0f;
    const bool onLine = ladderTop(topY, lineX);
    if (!onLine || (h != 0 && v == 0)) {
        // Letting go needs room for the whole body. If it is blocked she stays on the ladder and
        // the code below climbs instead.
        if (boxFree(polygon, x, y)) {
            speedX = h * 0.08f;
            x += h * 0.08f;
            state = h < 0 ? (state | kFacingLeft) : h > 0 ? (state & ~kFacingLeft) : state;
            state &= ~(kLadder | kGround);
            ladderCooldown = 4;
            requestAnim(3);
            drawX = x;
            drawY = y;
            setAnimation(request);
            return;
        }
        // Sideways input that is blocked close to the top becomes a climb up: with topY - y at
        // 0.5, v turns to -1 and the step to +0.035.
        if (onLine && topY - y <= 0.8f)
            v = -1;
    }
    const float speed = timers[15] || timers[8] ? 0.07f : 0.035f;
    const int32_t end = climbLadder(-v * speed, request);
    if (end) {
        TovColHit hit;
        // Reaching an end is not enough to leave the ladder: there must be ground within 0.01875
        // below her, otherwise kLadder stays set.
        if (hitMap && sweepTo(hit, polygon, x, y, x, y - 0.01875f)) {
            state = uint16_t((state & ~kLadder) | kGround);
            ladderCooldown = 0;
            normalX = 0.0f;
            normalY = 1.0f;
            if (end == 1) {
                requestAnim(4, 1.0f, 1.0f);
                crouch = 10;
            } else {
                requestAnim(0);
            }
            jumpLock = 0;
        }
    }
    // Taken after the move, so the next crush test knows whether this overlap already existed.
    ladderInside = (state & kLadder) && ladderOverlaps();
    drawX = x;
    drawY = y;
    setAnimation(request);
}

bool CTovPlayer::ladderOverlaps()
{
    const TovColPolygon pointed = pointedPolygon();
    TovColRay at;
    at.box = &pointed;
    at.startX = at.endX = x;
    at.startY = at.endY = y;
    return hitMap && hitMap->testBox(at);
}

int32_t CTovPlayer::climbLadder(float step, TovAnimRequest& pose)
{
    TovColLine scratch;
    const TovColLine* ladder = hitMap ? hitMap->getLine(scratch, ladderSection, ladderLine) : nullptr;
    if (!ladder)
        return 0;
    // She is snapped to the line even for a step of 0, which is how updateHit and updateDeath hold
    // her on it.
    x = ladder->x;
    // Both limits are heights of her centre, so kFeet is added to put her feet at the line's ends.
    const float top = ladder->topY + kFeet;
    const float bottom = ladder->topY - ladder->length + kFeet;
    y += step;
    int32_t end = 0;
    if (y >= top) {
        y = top;
        end = 1;
    } else if (y <= bottom) {
        y = bottom;
        end = 2;
    }
    stepAccumulator += step;
    if (std::fabs(stepAccumulator) >= 0.25f) {
        // Taking off 0.5 rather than resetting spaces the sounds evenly. At 0.035 a step, the
        // eighth step reaches 0.28 and leaves -0.22, and the next sound comes 14 steps later.
        stepAccumulator -= std::copysign(0.5f, stepAccumulator);
        const int32_t nibble = ladder->code >> 12;
        playSe(nibble == 12 ? 20 : nibble == 14 ? 143 : 64);
    }
    const float dist = top - y;
    // requestAnim works on the member, so the caller's pose is loaded first and copied back after.
    // The member keeps the climb pose even when the caller passed a copy.
    request = pose;
    // The pose follows the distance below the top, not time: 0.25 below gives 0.5 in animation 6,
    // while 1.75 below gives 0.75 in animation 5, which repeats with each unit.
    if (dist < 0.5f)
        requestAnim(6, 0.0f, 1.0f - 2.0f * dist);
    else
        requestAnim(5, 0.0f, 1.0f - std::fmod(dist - 0.5f, 1.0f));
    pose = request;
    return end;
}

// Writes contact only on success. The low probe goes first, and the first corner that passes each
// test wins.
bool CTovPlayer::findLedge(float atX, float atY, TovColContact& contact, int32_t side)
{
    if ((state & kPushedDown) || !hitMap)
        return false;
    for (float height : {kLedgeLow, kLedgeHigh}) {
        TovColHit hit;
        if (!sweepTo(hit, polygon, atX, atY + height, atX + side * kLedgeReach, atY + height))
            continue;
        if (std::fabs(hit.normalY) > kVerticalWall)
            continue;
        const TovColShape* shape = hitMap->getShape(hit.contact.section, hit.contact.shape);
        if (!shape)
            continue;
        // A sweep names the edge or the corner it met; the wall is the
        // vertical edge at it, and its upper end is the corner.
        const uint16_t count = shape->pointCount;
        bool found = false;
        TovColContact corner = hit.contact;
        float cx = 0.0f, cy = 0.0f;
        // Tries the edge that starts at the hit point, then the one that ends there. With 4 points
        // and point 0, these are 0-1 and 3-0.
        for (int32_t first : {int32_t(hit.contact.point), int32_t(hit.contact.point) + count - 1}) {
            TovColContact a = hit.contact, b = hit.contact;
            a.point = uint16_t(first % count);
            b.point = uint16_t((first + 1) % count);
            float ax, ay, bx, by;
            if (!hitMap->getShapePointWorld(ax, ay, a) || !hitMap->getShapePointWorld(bx, by, b))
                continue;
            const float length = std::hypot(bx - ax, by - ay);
            if (length == 0.0f || std::fabs(bx - ax) > kVerticalWall * length)
                continue;
            corner = ay > by ? a : b;
            cx = ay > by ? ax : bx;
            cy = std::max(ay, by);
            found = true;
            break;
        }
        const float above = cy - atY;
        if (!found || above < kLedgeLow || above > kLedgeHigh)
            continue;
        // There must be room to stand over the corner; 0.666 is also the height updateLedgeClimb
        // uses for the second half.
        if (!boxFree(polygon, cx, cy + 0.666f))
            continue;
        contact = corner;
        return true;
    }
    return false;
}

void CTovPlayer::updateLedgeClimb(int32_t k)
{
    state |= kBusy | kPosing;
    speedX = speedY = 0.0f;
    float cx = 0.0f, cy = 0.0f;
    const TovColSectionState* section = hitMap ? hitMap->getSectionState(ledge.section) : nullptr;
    // A corner that is disabled or can't be found makes her let go and fall.
    if (!section || !(section->flags & TovColSectionState::kEnabled) || !hitMap->getShapePointWorld(cx, cy, ledge)) {
        state &= ~(kGround | kLedge);
        return;
    }
    const float side = facingLeft() ? -1.0f : 1.0f;
    // Below 20 she hangs beside and under the corner; from 20 on she is placed past and above it,
    // so the position changes in one jump.
    const auto target = [&](int32_t progress, float& tx, float& ty) {
        tx = cx + side * (progress < 20 ? -0.3335f : 0.3f);
        ty = cy + (progress < 20 ? -0.4675f : 0.666f);
    };
    int32_t progress = int32_t(climbProgress) + k;
    float tx = 0.0f, ty = 0.0f;
    target(progress, tx, ty);
    if (k != 0 && !boxFree(polygon, tx, ty)) {
        // A blocked target undoes this call's progress, so she waits where she was.
        progress -= k;
        target(progress, tx, ty);
    }
    x = tx;
    y = ty;
    // Progress below 0 means she backed off the ledge, so she lets go without gaining ground.
    if (progress < 0) {
        state &= ~(kGround | kLedge);
        climbProgress = 0;
    } else if (progress >= 40) {
        state = uint16_t((state | kGround) & ~kLedge);
        crouch = 10;
        climbProgress = 40;
    } else {
        climbProgress = uint16_t(progress);
    }
    if (const TovColShape* shape = hitMap->getShape(ledge.section, ledge.shape))
        groundCode = shape->code;
    groundSection = int16_t(ledge.section);
    requestAnim(7, 0.0f, std::max(climbProgress * 0.025f, 0.1f));
    drawX = x;
    drawY = y;
    // Her drawn position follows her head up the climb, and comes down to
    // her centre's height again when the climb ends.
    if (const rs_ptr<RNode> head = findBone(u"B:head")) {
        const RVector3 at = head->getWorldMatrix().getTranslation();
        drawX = at.x;
        drawY = (state & kLedge) ? at.y : at.y - kFeet;
    }
    setAnimation(request);
}
