// The lure in the air and on its way back.
#include <cmath>

#include "game/play/collision/CTovFieldCol.h"
#include "game/play/heroine/CTovLure.h"
#include "game/play/heroine/CTovPlayer.h"

namespace {

constexpr uint16_t kBounceBit = 0x08;
constexpr uint16_t kSilentBit = 0x10;
constexpr int32_t kStrikeSe = 16;
constexpr float kReelBack = 0.36f;

// The part of the step that keeps the lure within reach of her: 0 to 1 when
// the line is full this frame, else above 1.
float reachFraction(TovColVec fromHer, TovColVec step, float limit)
{
    // Solves for the fraction of the step at which the distance equals the limit. At distance 4,
    // with a step of 2 straight outward and a limit of 5, c is -9, a is 4 and b is 16, giving (-16
    // + 20) / 8 = 0.5. A negative c ensures a real, positive root; a lure already at the limit
    // gets 0.
    const float c = fromHer.lengthSquared() - limit * limit;
    if (c >= 0.0f)
        return 0.0f;
    const float a = step.lengthSquared();
    if (a <= 0.0f)
        return 2.0f;
    const float b = 2.0f * fromHer.dot(step);
    return (-b + std::sqrt(b * b - 4.0f * a * c)) / (2.0f * a);
}

} // namespace

// The step is shortened to the line's reach before the ray is cast, so nothing beyond reach can be
// struck. A surface is tested before creatures, and a creature hooked on the last bit of line wins
// over the retraction.
void CTovLure::updateShot()
{
    followMovingSection(nullptr);
    TovColVec step{speedX, speedY};
    const float o = reachFraction({x - endX, y - endY}, step, flightLimit);
    const bool full = o >= 0.0f && o <= 1.0f;
    if (full)
        step = step * o;
    TovColRay ray;
    ray.startX = x;
    ray.startY = y;
    ray.endX = x + step.x;
    ray.endY = y + step.y;
    TovColHit hit;
    CTovFieldCol* col = hitMap();
    if (col && col->raycast(hit, ray)) {
        const bool bounced = hit.code & kBounceBit;
        bool holds = false;
        if (!bounced && insideField(hit.pointX, hit.pointY)) {
            state = kFastened;
            playClip(u"play_std");
            attachToEdge(hit);
            // The hit is only provisional until followAnchor has placed the lure; if that fails,
            // the state just set is replaced by retracting below.
            holds = followAnchor(false);
            if (holds) {
                setAnchorMatrix(-hit.normalX, -hit.normalY);
                if (owner)
                    owner->resetAirState();
            }
        }
        if (!holds) {
            state = kRetracting;
            playClip(u"play_attack");
            if (bounced)
                spawnBounceEffect();
            flags |= kComingBack;
        }
        if (!(hit.code & kSilentBit))
            playSe(kStrikeSe);
    } else {
        x += step.x;
        y += step.y;
        if (!hookNearestEnemy() && full) {
            state = kRetracting;
            playClip(u"play_attack");
        }
    }
    alignToLine(false);
    if (stepRope(CTovRope::kFlying, false) < 0) {
        state = kIdle;
        rope.clear();
    }
}

// reelIn decides the frame: 0 ends the line, 2 fastens it to a corner if there is a hit map, and
// anything else keeps it coming back. While it spins, the lure's position is not taken from the
// rope.
void CTovLure::updateReturn()
{
    const bool spinning = flags & kSpinning;
    if (!spinning)
        followMovingSection(nullptr);
    const int32_t reeled = rope.reelIn(kReelBack, (flags & kHeld) && !spinning);
    CTovFieldCol* col = hitMap();
    if (reeled == 0) {
        state = kIdle;
    } else if (reeled == 2 && col) {
        // Caught on a corner the line was wrapped around: fastened there.
        const TovColContact corner = rope.points[0].contact;
        float before[2] = {}, after[2] = {};
        col->getEdgeInfo(before, after, corner);
        // The corner faces between its two edges: (1,0) and (0,1) add up to (1,1), which unit()
        // turns into about (0.707, 0.707). For a moving section the sum is first rotated by the
        // current pose.
        TovColVec normal{before[0] + after[0], before[1] + after[1]};
        if (const TovColSectionState* moving = col->getMovingSection(corner.section)) {
            const TovColTransform& pose = moving->current;
            normal = {pose.c * normal.x + pose.s * normal.y, pose.c * normal.y - pose.s * normal.x};
        }
        normal = normal.unit();
        state = kFastened;
        playClip(u"play_std");
        anchor = corner;
        offsetX = normal.x * kOffset;
        offsetY = normal.y * kOffset;
        // The contact is the start point of its edge, so a fraction of 0 puts the lure right on
        // the corner.
        anchorFraction = 0.0f;
        // Cleared before followAnchor, which would otherwise follow the creature and ignore the
        // corner.
        hooked = nullptr;
        if (followAnchor(false)) {
            setAnchorMatrix(-normal.x, -normal.y);
            if (owner)
                owner->resetAirState();
            const TovColShape* shape = col->getShape(corner.section, corner.shape);
            if (!(shape && (shape->code & kSilentBit)))
                playSe(kStrikeSe);
            alignToLine(true);
            if (stepRope(CTovRope::kFastened, true) < 0) {
                release(true, true);
                flags |= kComingBack;
            }
        }
    } else {
        if (!spinning) {
            x = rope.points[0].x;
            y = rope.points[0].y;
            alignToLine(false);
        }
        if (stepRope(CTovRope::kRetracting, false) < 0) {
            state = kIdle;
            rope.clear();
        }
    }
    setAnchorMatrix(directionX, directionY);
}
