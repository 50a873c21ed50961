/*
 * Turns her speed into a new position, checked against the field. The caller applies gravity or
 * ground pressure first; moveWithCollision then sweeps the body, slides it along what it meets and
 * lets a step function adjust the speed along the ground. Its results are the position, speed,
 * ground flag, ground normal and contact, and it can hand her over to the ledge climb instead.
 */
#include <algorithm>
#include <cmath>

#include "game/play/CTovFieldWorld.h"
#include "game/play/collision/CTovFieldCol.h"
#include "game/play/heroine/CTovPlayer.h"

namespace {

struct StepSet {
    // a1 is the share of the missing speed gained per step, a0 the share lost above top speed, f1
    // and f0 the proportional and fixed friction without input, and s the speed below which she
    // stops.
    float a0, a1, f1, f0, s;
};
constexpr StepSet kNormal{0.008f, 0.09f, 0.03f, 0.004f, 0.02f};
constexpr StepSet kSlippery{0.002f, 0.018f, 0.01f, 0.0008f, 0.004f};

} // namespace

float CTovPlayer::topSpeed() const
{
    if (character == 3)
        return 0.1f;
    return timers[7] || timers[15] ? 0.12f : 0.08f;
}

float CTovPlayer::jumpSpeed() const
{
    const bool high = timers[6] || character == 3;
    // The high jump in slow water is 0.8 of the one outside it.
    if (inWaterSlow())
        return high ? 0.170424f : 0.113616f;
    return high ? 0.21303f : kJumpSpeed;
}

// v is her speed relative to the surface, and the new one is returned. From rest on normal ground
// with a top speed of 0.08, the first step to the right gives 0.0072.
float CTovPlayer::speedStep(TovGroundContact& contact, float v)
{
    const StepSet& p = (contact.code & 0x4) || inWaterSlow() ? kSlippery : kNormal;
    const float c = topSpeed();
    if (walkInput == 0) {
        // On normal ground 0.05 loses 0.0055 and becomes 0.0445. The loss is smaller than s at the
        // point where she stops, so friction can't reverse her.
        const float r = p.f1 * std::fabs(v) + p.f0;
        if (v >= p.s)
            return v - r;
        if (v <= -p.s)
            return v + r;
        return 0.0f;
    }
    if (walkInput < 0) {
        contact.side = -1;
        if (v > -c)
            return v - (c + v) * p.a1;
        if (v < -c - p.a0 * std::fabs(v))
            return v + p.a0 * std::fabs(v);
        return -c;
    }
    contact.side = 1;
    if (v < c)
        return v + (c - v) * p.a1;
    // Speed above the top is worn down, not cut: 0.12 against 0.08 becomes 0.11904. Within one
    // such loss of the top it settles on it.
    if (v > c + p.a0 * std::fabs(v))
        return v - p.a0 * std::fabs(v);
    return c;
}

float CTovPlayer::hitSpeedStep(TovGroundContact&, float v)
{
    // This hit slides her backwards at a constant speed, whatever v was.
    if (reactionCode == 0x1001)
        return facingLeft() ? 0.0128f : -0.0128f;
    const float r = 0.03f * std::fabs(v) + 0.004f;
    if (std::fabs(v) < 0.032f)
        return 0.0f;
    return v > 0.0f ? v - r : v + r;
}

// Pushes her into the ground so that the next sweep meets it; without a ground hit,
// moveWithCollision clears kGround. On flat ground this takes 0.01875 from speedY. On slopes the
// push leans three quarters as far as the normal, up to a limit.
void CTovPlayer::pressToGround()
{
    const float k = (groundCode & 0x4) ? 0.0075f : 0.01875f;
    const float b = normalX * 0.75f;
    const float c = std::sqrt(std::max(0.0f, 1.0f - b * b));
    if (c >= 0.9420722f) {
        speedX -= b * k;
        speedY -= c * k;
    } else {
        speedX -= (b < 0.0f ? -0.3354102f : 0.3354102f) * k;
        speedY -= 0.8944272f * k;
    }
}

// hitMap must not be null here, nor in boxFree.
bool CTovPlayer::sweepTo(TovColHit& hit, const TovColPolygon& box, float x0, float y0, float x1, float y1)
{
    TovColRay ray;
    ray.box = &box;
    ray.startX = x0;
    ray.startY = y0;
    ray.endX = x1;
    ray.endY = y1;
    ray.flags = TovColRay::kFieldWalls;
    return hitMap->sweepBox(hit, ray);
}

bool CTovPlayer::boxFree(const TovColPolygon& box, float atX, float atY)
{
    TovColRay ray;
    ray.box = &box;
    ray.startX = ray.endX = atX;
    ray.startY = ray.endY = atY;
    return !hitMap->overlapBox(ray);
}

// h is the direction she pushes, and 0 rules out a ledge grab. The first pass may use a newly
// fitted polygon; if that doesn't resolve, the second starts over with the old one.
void CTovPlayer::moveWithCollision(TovGroundContact& contact, int32_t h,
                                   float (CTovPlayer::*step)(TovGroundContact&, float))
{
    const TovColPolygon saved = polygon;
    groundCarrier = nullptr;
    contact = TovGroundContact();
    if (!hitMap)
        return;
    const float previousX = x, previousY = y;
    bool landed = false;
    bool startedLedge = false;
    float endX = x, endY = y, vx = speedX, vy = speedY;
    bool resolved = false;
    for (int32_t pass = 0; pass < 2 && !resolved; ++pass) {
        vx = speedX;
        vy = speedY;
        landed = false;
        contact = TovGroundContact();
        // Drift moves her but stays out of vx and vy, so it doesn't build up in her speed.
        float moveX = vx + driftX, moveY = vy + driftY;
        if (pass == 0 && jumpLock == 0)
            hitMap->fitBodyPolygon(x + moveX, y + moveY, polygon);
        else if (pass == 1)
            polygon = saved;
        const float width = polygon.maxX - polygon.minX, height = polygon.maxY - polygon.minY;
        // Limits how far the result may lie from the start: half the box's diagonal or 1.2 times
        // the intended move, whichever is larger. A 0.6 by 0.8 box allows 0.5.
        const float d2 = std::max((width * width + height * height) / 4.0f, (moveX * moveX + moveY * moveY) * 1.44f);
        float sx = x, sy = y, startTime = 0.0f;
        const TovColShape* skip = nullptr;
        for (int32_t sweep = 0; sweep < 8; ++sweep) {
            TovColRay ray;
            ray.box = &polygon;
            ray.startX = sx;
            ray.startY = sy;
            ray.endX = sx + moveX;
            ray.endY = sy + moveY;
            ray.startTime = startTime;
            ray.skipShape = skip;
            ray.flags = TovColRay::kFieldWalls;
            if (timers[16] && !hitStun && !invincibility)
                ray.flags |= TovColRay::kMovingBoxes;
            TovColHit hit;
            if (!hitMap->sweepBox(hit, ray)) {
                endX = ray.endX;
                endY = ray.endY;
                const float dx = endX - x, dy = endY - y;
                resolved = dx * dx + dy * dy < d2 && polygon.vertexCount > 0;
                break;
            }
            float mx = 0.0f, my = 0.0f;
            if (const TovColSectionState* moving = hitMap->getMovingSection(hit.contact.section))
                TovColSectionState::getFrameMotion(moving, hit.pointX, hit.pointY, mx, my);
            const float nx = hit.normalX, ny = hit.normalY;
            const float tx = ny, ty = -nx;
            const float l = vx * nx + vy * ny;
            const float m = mx * nx + my * ny;
            // She is closing in on the surface, so her speed along the normal is replaced by the
            // surface's own. Falling at 0.1 onto a floor at rest leaves 0.
            if (l < m) {
                vx -= nx * l;
                vy -= ny * l;
                if (nx != 0.0f) {
                    const float t = (vx * tx + vy * ty) * (1.0f - std::fabs(nx)) * 0.018f;
                    vx -= tx * t;
                    vy -= ty * t;
                }
                vx += nx * m;
                vy += ny * m;
            }
            // Surfaces sloping up to 60 degrees count as ground.
            if (ny >= 0.5f) {
                contact.impact = -l;
                contact.code = hit.code;
                contact.section = int16_t(hit.contact.section);
                const float tangential = vx * tx + vy * ty;
                const float ground = hitMap->getSurfaceValue(hit.contact.section, hit.code) + (mx * tx + my * ty);
                // The step works relative to the surface, which may carry her. Standing on one
                // that moves at 0.05 gives -0.05; normal friction makes it -0.0445, so she gains
                // 0.0055.
                const float relative = tangential - ground;
                const float change = (this->*step)(contact, relative) - relative;
                vx += tx * change;
                vy += ty * change;
                contact.carriedX += tx * change;
                contact.carriedY += ty * change;
                landed = true;
                normalX = nx;
                normalY = ny;
            } else if (h == (nx >= 0.0f ? -1 : 1) && !(state & (kGround | kReeling | kLedge)) && vy <= 0.0f) {
                // A ledge is tried only when she pushes towards the surface and is airborne and
                // not rising.
                TovColContact corner;
                if (findLedge(x, y, corner, h)) {
                    ledge = corner;
                    state |= kLedge;
                    state = h < 0 ? (state | kFacingLeft) : (state & ~kFacingLeft);
                    startedLedge = true;
                }
            }
            // The small gap along the normal keeps the next sweep from starting on the surface
            // just met.
            sx = hit.posX + nx * 0.001f;
            sy = hit.posY + ny * 0.001f;
            // After a hit at 0.25 of the way, 0.75 of the move is left, now with the corrected
            // speed.
            const float rest = 1.0f - hit.fraction;
            moveX = rest * vx + (driftMode == 2 ? 0.0f : rest * driftX);
            moveY = rest * vy + (driftMode == 2 ? 0.0f : rest * driftY);
            startTime = hit.time;
            skip = hitMap->getShape(hit.contact.section, hit.contact.shape);
            endX = sx;
            endY = sy;
        }
        if (!resolved && pass == 1)
            break;
    }
    if (!resolved) {
        // Returns before position and speed are written, so she stays where she was.
        contact.result |= TovGroundContact::kUnresolved;
        return;
    }
    groundCarrier = landed ? hitMap->lastBoxOwner() : nullptr;
    if (landed) {
        // Landing wins over a ledge found in the same move.
        state = uint16_t((state | kGround) & ~kLedge);
    } else {
        state &= ~kGround;
        if (startedLedge) {
            jumpCounter = -1;
            walkInput = 0;
            float cx, cy;
            if (hitMap->getShapePointWorld(cx, cy, ledge)) {
                climbProgress = 0;
                updateLedgeClimb(0);
            }
        }
    }
    speedX = vx;
    speedY = vy;
    // updateLedgeClimb has already placed her, so the sweep's end point must not overwrite it.
    if (startedLedge && (state & kLedge))
        return;
    // While jumpDelay runs she is held in place; when it reaches 0 she gets her jump speed, which
    // moves her from the next call on.
    if (jumpDelay == 0) {
        x = endX;
        y = endY;
    } else if (--jumpDelay == 0) {
        speedY = jumpSpeed();
    }
    applyTrampolinePush(contact, previousX, previousY);
}

void CTovPlayer::applyTrampolinePush(TovGroundContact& contact, float, float)
{
    // No trampolines are placed yet: nothing pushes.
    state &= ~kPushedDown;
    contact.pushX = contact.pushY = 0.0f;
}

void CTovPlayer::resetAirState()
{
    airJumps = 0;
    jumpDelay = 0;
}
