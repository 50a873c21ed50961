/*
 * Moves an enemy against the field's collision and keeps its ground contact, and holds small
 * per-step helpers for braking, the hook and the down state. moveWithCollision sweeps the outline
 * along the velocity, slides or bounces off what it hits and records the ground it touched. Its
 * result can go to probeGround, which follows the ground's edges ahead to see whether they carry
 * far enough. findGround is a separate short probe straight down that leaves the enemy's position
 * alone.
 */
#include <algorithm>
#include <cmath>

#include "game/enemy/CTovEnemy.h"
#include "game/enemy/CTovEnemyManager.h"
#include "game/play/TovEffectLink.h"
#include "game/play/collision/CTovFieldCol.h"
#include "game/play/collision/TovColSectionState.h"

namespace {

constexpr int32_t kMovePasses = 8;
// How far a slide steps off the surface it hit.
constexpr float kSkin = 0.001f;
constexpr float kGroundNormalY = 0.5f;
constexpr float kWallNormalX = 0.5f;
constexpr float kGroundProbeDepth = 0.5f;
// A chain walk gives up after this many edges: a ring of linked shapes has
// no end.
constexpr int32_t kMaxChainEdges = 4096;

} // namespace

// Up to eight sweeps each spend part of the frame's move and bend the rest along the surface hit.
// Position and velocity are written back only when the result is accepted, but the ground flag and
// contact are updated even when the move is refused.
uint16_t CTovEnemy::moveWithCollision(TovEnemyMoveResult* out, const TovColPolygon& polygon, uint8_t rayFlags,
                                      float bounce)
{
    CTovFieldCol* col = manager ? manager->getFieldCol() : nullptr;
    if (!col)
        return 0;
    float vx = velocity.x, vy = velocity.y;
    float startX = position.x, startY = position.y;
    float endX = startX + vx, endY = startY + vy;
    const float w = polygon.maxX - polygon.minX;
    const float h = polygon.maxY - polygon.minY;
    // A squared limit: half the outline's diagonal or 1.2 times the move, whichever is larger. A 1
    // by 1 outline moving 1 unit gets max(0.5, 1.44), so ending 1.2 units or more away is refused.
    const float giveUp = std::max((w * w + h * h) * 0.25f, (vx * vx + vy * vy) * 1.44f);

    uint16_t result = 0;
    bool ground = false;
    bool fallback = false;
    float fallbackX = 0.0f, fallbackY = 0.0f, fallbackVx = 0.0f, fallbackVy = 0.0f;
    TovColContact groundContact;
    float used = 0.0f;
    int32_t pass = 0;
    for (; pass < kMovePasses; ++pass) {
        TovColRay ray;
        ray.box = &polygon;
        ray.startX = startX;
        ray.startY = startY;
        ray.endX = endX;
        ray.endY = endY;
        ray.flags = rayFlags;
        TovColHit hit;
        const bool hitSomething = polygon.vertexCount ? col->sweepBox(hit, ray) : col->sweepBoxEx(hit, ray);
        if (!hitSomething)
            break;
        const float nx = hit.normalX, ny = hit.normalY;
        const float vn = vx * nx + vy * ny;
        // Only motion into the surface is answered. Velocity (1, -2) on a floor with bounce 0.5
        // becomes (1, 1); with bounce 0 it becomes (1, 0).
        if (vn < 0.0f) {
            vx -= (1.0f + bounce) * vn * nx;
            vy -= (1.0f + bounce) * vn * ny;
        }
        const TovColSectionState* moving = col->getMovingSection(hit.contact.section);
        onMovingSection = moving ? 1 : 0;
        if (moving) {
            float localX, localY, dx, dy;
            moving->currentInverse.apply(hit.pointX, hit.pointY, localX, localY);
            TovColSectionState::getFrameMotion(moving, localX, localY, dx, dy);
            // Only the section's motion along the normal is passed on, so a rising platform lifts
            // the enemy but a sideways one does not drag it.
            const float carried = dx * nx + dy * ny;
            vx += carried * nx;
            vy += carried * ny;
        }
        // A fraction of zero or more means this sweep did not start inside a shape, so its start
        // is kept as a place to return to if the passes run out.
        if (hit.fraction >= 0.0f) {
            fallback = true;
            fallbackX = startX;
            fallbackY = startY;
            fallbackVx = vx;
            fallbackVy = vy;
        }
        if (ny <= -kGroundNormalY)
            result |= TovEnemyMoveResult::kCeiling;
        if (nx >= kWallNormalX)
            result |= TovEnemyMoveResult::kWallRight;
        if (nx <= -kWallNormalX)
            result |= TovEnemyMoveResult::kWallLeft;
        bool onGround = ny >= kGroundNormalY;
        // The flag makes the next contact count as ground whatever its normal, and is used up by
        // it.
        if (flags & kFirstContactGround) {
            onGround = true;
            flags &= ~kFirstContactGround;
        }
        // A sweep that starts inside reports a negative fraction: it used
        // none of the move, so it must not lengthen what is left of it.
        const float fraction = std::max(hit.fraction, 0.0f);
        startX = hit.posX + nx * kSkin;
        startY = hit.posY + ny * kSkin;
        // fraction is a share of this sweep, used a share of the whole frame. Hits at 0.25 and
        // then 0.5 leave 0.75 and then 0.375 of the move, with used at 0.625.
        const float remaining = (1.0f - fraction) * (1.0f - used);
        endX = startX + remaining * vx;
        endY = startY + remaining * vy;
        used += (1.0f - used) * fraction;
        if (onGround) {
            ground = true;
            result |= TovEnemyMoveResult::kGround;
            groundNormal = {nx, ny};
            groundContact = hit.contact;
            contactShape = hit.contact.shape;
            contactSection = int16_t(hit.contact.section);
            if (out) {
                out->contact = hit.contact;
                // Taken after the velocity was corrected, so a plain slide gives about 0 and a
                // bounce a negative value. Later ground hits overwrite earlier ones.
                out->penetration = -(vx * nx + vy * ny);
            }
        }
    }

    bool stuck = false;
    // Reaching the full count means the last sweep still hit something, so its end point was never
    // tested.
    if (pass == kMovePasses) {
        if (fallback) {
            endX = fallbackX;
            endY = fallbackY;
            vx = fallbackVx;
            vy = fallbackVy;
        } else {
            stuck = true;
        }
    }
    const float dx = endX - position.x, dy = endY - position.y;
    if (ground) {
        flags |= kOnGround;
        contactPoint = {groundContact.point, groundContact.shape, 0};
    } else {
        flags &= ~kOnGround;
    }
    if (stuck || dx * dx + dy * dy >= giveUp) {
        result |= TovEnemyMoveResult::kRefused;
    } else {
        velocity = {vx, vy};
        position.x = endX;
        position.y = endY;
    }
    if (out) {
        out->x = position.x;
        out->y = position.y;
        out->flags = result;
    }
    return result;
}

bool CTovEnemy::findGround(float x, float y, const TovColPolygon& polygon, TovEnemyMoveResult* out)
{
    CTovFieldCol* col = manager ? manager->getFieldCol() : nullptr;
    if (!col)
        return false;
    TovColRay ray;
    ray.box = &polygon;
    ray.startX = ray.endX = x;
    ray.startY = y;
    ray.endY = y - kGroundProbeDepth;
    ray.flags = TovColRay::kFieldWalls;
    TovColHit hit;
    // A surface steeper than 60 degrees does not count as ground. On a miss the output gets the
    // probe's end, so y 3 reports 2.5.
    const bool found = col->sweepBox(hit, ray) && hit.normalY >= kGroundNormalY;
    if (out) {
        out->x = found ? hit.posX : x;
        out->y = found ? hit.posY : ray.endY;
        out->flags = found ? TovEnemyMoveResult::kGround : 0;
        out->contact = found ? hit.contact : TovColContact();
    }
    return found;
}

// True means the ground drops away steeply or its chain ends before the distance is covered. False
// means it reaches that far, or that the contact was not plain ground: without a ground flag, or
// with a wall flag as well, nothing is walked.
bool CTovEnemy::probeGround(float distance, const TovEnemyMoveResult& result, uint16_t facing) const
{
    const CTovFieldCol* col = manager ? manager->getFieldCol() : nullptr;
    constexpr uint16_t kPlainGround = TovEnemyMoveResult::kGround | TovEnemyMoveResult::kWallRight |
                                      TovEnemyMoveResult::kWallLeft;
    if (!col || (result.flags & kPlainGround) != TovEnemyMoveResult::kGround)
        return false;
    const bool left = facing != 0;
    const float target = left ? result.x - distance : result.x + distance;
    // The contact names the edge that starts at its point; edges run in the
    // outline's own direction whichever way the walk goes.
    TovColContact a = result.contact;
    for (int32_t edge = 0; edge < kMaxChainEdges; ++edge) {
        // walkContact changes its argument, so the edge's end is found on a copy while a stays at
        // its start.
        TovColContact b = a;
        if (!col->walkContact(b, 1))
            return true;
        float ax, ay, bx, by;
        if (!col->getShapePointWorld(ax, ay, a) || !col->getShapePointWorld(bx, by, b))
            return true;
        const float length = std::hypot(bx - ax, by - ay);
        if (length == 0.0f)
            return true;
        // The ratio is the cosine of the edge's slope. An edge from (0, 0) to (1, 2) gives 0.45
        // and is steep: a walk to the left would fall there, while a walk to the right passes over
        // it to the next edge.
        if ((bx - ax) / length < kGroundNormalY) {
            const bool down = by < ay;
            if (left != down)
                return true;
        } else if (left ? target >= ax : bx >= target) {
            // Walking right from x 3 over distance 2, an edge from 2 to 4 is not enough, but the
            // next one from 4 to 6 covers the target of 5.
            return false;
        }
        if (left) {
            if (!col->walkContact(a, -1))
                return true;
        } else {
            a = b;
        }
    }
    return true;
}

void CTovEnemy::brakeX(float factor, float deceleration)
{
    const float braked = velocity.x * factor;
    const float slowed = braked > 0.0f ? braked - deceleration : braked + deceleration;
    // A change of sign means the brake went past standstill, so the speed becomes 0. With factor
    // 0.9 and deceleration 0.05, 1 becomes 0.85 and 0.04 becomes 0.
    velocity.x = (slowed > 0.0f) == (braked > 0.0f) ? slowed : 0.0f;
}

void CTovEnemy::relaxHook()
{
    if (!lureHolder)
        return;
    const float l2 = hookOffset.x * hookOffset.x + hookOffset.y * hookOffset.y;
    // The length shrinks a little each call: offset (2, 0) has l2 4 and d 3.88, which leaves 1.94.
    // Short offsets snap to zero, which also avoids dividing by a zero l2.
    const float d = l2 * 0.98f - 0.04f;
    if (d <= 0.0f)
        hookOffset = {};
    else
        hookOffset = {hookOffset.x * d / l2, hookOffset.y * d / l2};
    // The slack decays toward its rest value of 0.5: 1.5 becomes 1.44.
    const float slack = (hookSlack - 0.5f) * 0.98f - 0.04f;
    hookSlack = slack <= 0.0f ? 0.5f : slack + 0.5f;
}

// Returns true only on the call that brings a positive state to 0; states of 0 and below are left
// as they are.
bool CTovEnemy::tickDownState()
{
    if (state <= 0)
        return false;
    if (--state != 0)
        return false;
    if (restoreHpAfterDown)
        hp = hpInit;
    if (effectLink)
        effectLink->release();
    return true;
}
