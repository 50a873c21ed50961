/*
 * Moves the heroine when no door, death, hit, ladder or ledge state owns the step, and turns the
 * outcome into landings, footsteps and poses. updateWalk first works out her own speed from input,
 * jumps and gravity, then adds the pull of the line, and only then resolves collision. Ground
 * code, landing, reactions and markers are all read from the result of that move. The pose is
 * applied last, from the request filled in along the way.
 */
#include <algorithm>
#include <cmath>

#include "game/play/CTovFieldWorld.h"
#include "game/play/collision/CTovFieldCol.h"
#include "game/play/gimmick/CTovGimmickManager.h"
#include "game/play/heroine/CTovPlayer.h"

namespace {

constexpr int32_t kDoorMarkers = 1;
constexpr int32_t kLadderLines = 2;

bool lineIdle(const CTovLure& line) { return line.state == CTovLure::kIdle; }

} // namespace

void CTovPlayer::spawnEffect(int32_t kind, float atX, float atY, float scale)
{
    if (world)
        world->effects().spawn(kind, RVector3(atX, atY, 0.0f), facingLeft(), scale);
}

void CTovPlayer::playSe(int32_t id, float volume)
{
    if (world)
        world->requestSe(drawX, drawY, id, volume, 1.0f, 0);
}

// Drag grows with the square of the speed, and gravity is added after it. A straight fall settles
// near 0.36, where 0.16 times the speed cubed equals 0.0075.
void CTovPlayer::dragAndGravity()
{
    const float f = 1.0f - (speedX * speedX + speedY * speedY) * 0.16f;
    speedX *= f;
    speedY = speedY * f - 0.0075f;
}

void CTovPlayer::jumpFromGround()
{
    float tilt = normalX;
    // Without bit 0x4 in the ground code the slope counts for less, and gentle slopes for nothing:
    // a normalX of 0.3 gives a straight jump, while 0.5 becomes 0.45 and then about 0.162.
    if (!(groundCode & 0x4)) {
        tilt *= 0.9f;
        tilt = std::fabs(tilt) <= 0.28757668f ? 0.0f : tilt - std::copysign(0.28757668f, tilt);
    }
    // Completes tilt to a unit vector, so a jump adds the same speed on any slope.
    const float up = std::sqrt(1.0f - tilt * tilt);
    // Speed into the ground, and then speed against the jump direction, is removed so that it
    // can't eat into the jump. Speed that already helps is kept and adds to it.
    const float into = speedX * normalX + speedY * normalY;
    if (into < 0.0f) {
        speedX -= normalX * into;
        speedY -= normalY * into;
    }
    const float along = speedX * tilt + speedY * up;
    if (along < 0.0f) {
        speedX -= tilt * along;
        speedY -= up * along;
    }
    if (inWaterSlow())
        playSe(112);
    jumpLock = 6;
    const float speed = jumpSpeed();
    speedX += tilt * speed;
    speedY += up * speed;
    requestAnim(3);
    state &= ~kGround;
    // Spends the press, so that holding the button can't set off an air jump; the ground jump
    // counts as the first in airJumps.
    jumpCounter = -1;
    airJumps = 1;
}

void CTovPlayer::land(const TovGroundContact& contact)
{
    // The harder the landing beyond jump speed, the deeper the crouch, up to 10 at about 0.142
    // over. updateWalk then lets it rise by one each step.
    crouch = int16_t(std::clamp(int32_t((contact.impact - kJumpSpeed) * 70.41261f), 0, 10));
    jumpLock = 0;
    stepAccumulator = 0.0f;
    if (contact.impact < 0.07101f)
        return;
    // Grows from 0 at an impact of 0.07101 to 1 at about 0.284. The effect is never drawn below
    // half size, while the footstep volume runs from 1 to 2.
    const float s = std::min(1.0f, (contact.impact - 0.07101f) * 4.694174f);
    const float scale = std::max(0.5f, s);
    if (underWater)
        spawnEffect(6, x, y, scale);
    else if ((contact.code >> 12) == 13)
        spawnEffect(1, x, y - kFeet, scale * 0.5f);
    else
        spawnEffect(3, x, y, scale);
    playFootstep(s + 1.0f, contact.code);
}

// The poses are tried in order of priority: walking, crouching, throwing, reeling, and idling
// last. Any of the first four returns early, and only walking resets the idle count.
void CTovPlayer::groundAnimation(int32_t h)
{
    if (h != 0) {
        float speed = 0.0f;
        if (state & kReeling) {
            // Reeling a catch in she keeps facing it while she walks.
            speed = std::clamp(12.5f * speedX, 1.0f, 3.0f) * float(h) * (facingLeft() ? -1.0f : 1.0f);
        } else {
            state = h < 0 ? (state | kFacingLeft) : (state & ~kFacingLeft);
            speed = std::clamp(12.5f * std::fabs(speedX), 1.0f, 3.0f);
        }
        requestAnim(2, speed);
        stepAccumulator += speed;
        // One footstep for every 17 units of animation speed, so every 17 steps at speed 1 and
        // about every sixth at speed 3. The sum can be negative when she walks backwards while
        // reeling, and the remainder is carried over.
        if (std::fabs(stepAccumulator) >= 17.0f) {
            stepAccumulator -= std::copysign(17.0f, stepAccumulator);
            playFootstep(1.0f, groundCode);
        }
        idleFrames = 0;
        return;
    }
    if (crouch >= 1) {
        requestAnim(4, 1.0f, crouch * 0.1f);
        return;
    }
    if (throwTimer > 0) {
        static constexpr int32_t kThrowAnim[8] = {10, 9, 9, 9, 11, 11, 10, 10};
        // The pose runs out, holds and comes back: throwTimer 25 gives 0.5, 20 down to 10 give 1,
        // and 5 gives 0.5 again.
        const float t = (30 - throwTimer) * 0.1f;
        requestAnim(kThrowAnim[throwCode & 7], 1.0f, t < 1.0f ? t : t < 2.0f ? 1.0f : 3.0f - t);
        if (t < 1.0f)
            state |= kPosing;
        return;
    }
    if (state & kReeling) {
        requestAnim(24, 1.0f, captureProgress);
        state |= kPosing;
        return;
    }
    if (!lineIdle(line))
        return;
    // A stretch already requested is left alone, or the idle pose would replace it one step later.
    const bool stretching = request.id >= 28 && request.id <= 32;
    if (!stretching)
        requestAnim(0);
    ++idleFrames;
    const int32_t side = facingLeft() ? 0 : 1;
    if (idleFrames == 1200 || idleFrames == 3000 || idleFrames == 4800)
        stretchShown = 0;
    if (idleFrames == 1200)
        requestAnim(28);
    else if (idleFrames == 3000)
        requestAnim(29 + side);
    else if (idleFrames == 4800) {
        requestAnim(31 + side);
        // This is -600, so the next stretch at 1200 comes 1800 steps later, the same gap as
        // between the others.
        idleFrames = 1200 - 3000 + 1200;
    }
}

void CTovPlayer::updateWalk(int32_t h, int32_t v)
{
    ++walkFrames;
    request.speed = 1.0f;
    request.startTime = -1.0f;
    if (jumpLock > 0)
        --jumpLock;
    const float fromX = x;
    // Decided once, before the move, and used both to steer her toward a marker and to enter it
    // afterwards.
    const bool markersOpen = v != 0 && !(state & kReeling) && lineIdle(line) && !(character == 4 && (actions & kSecond));
    if (state & kGround) {
        airJumps = 0;
        if (v == 1) {
            crouch = int16_t(std::min(10, crouch + 1));
            walkInput = 0;
        } else {
            crouch = int16_t(std::max(0, crouch - 1));
            walkInput = int16_t(h);
        }
        if (markersOpen && hitMap) {
            const int32_t which = (v == -1 ? kDoorMarkers : 0) | kLadderLines;
            // Only up looks for doors; ladders answer to up and down. A side found here overrides
            // the pressed direction and walks her toward the opposite sign.
            const int32_t side = hitMap->findMarkerSide(x, y - 0.07f * v - kFeet, 1.0f, which);
            if (side != 0) {
                walkInput = int16_t(-side);
                crouch = 0;
            }
        }
        // groundAir counts steps on the ground upward to 60 and steps in the air downward to -60,
        // restarting at 1 or -1 on each change.
        groundAir = int16_t(groundAir < 0 ? 1 : std::min(60, groundAir + 1));
        pressToGround();
        if (jumpCounter > 0)
            jumpFromGround();
    } else {
        walkInput = int16_t(h);
        groundAir = int16_t(groundAir > 0 ? -1 : std::max(-60, groundAir - 1));
        // Walking off an edge leaves airJumps at 0, so one jump in the air is open to everyone.
        // After a ground jump it is 1, and she needs timers[9] or character 3 for another.
        const int32_t allowed = (timers[9] ? 1 : 0) + (character == 3 ? 1 : 0);
        if (allowed >= airJumps && jumpCounter > 0) {
            ++airJumps;
            jumpCounter = -1;
            jumpDelay = 4;
            if ((h < 0 && speedX > 0.0f) || (h > 0 && speedX < 0.0f))
                speedX = 0.0f;
            requestAnim(3);
            spawnEffect(underWater ? 6 : 3, x, y, 1.0f);
        }
        // Steering only adds speed below 0.04 in the pressed direction, so a faster swing or throw
        // isn't braked by holding the key.
        if (h == -1 && speedX >= -0.04f)
            speedX -= 0.0015f;
        else if (h == 1 && speedX <= 0.04f)
            speedX += 0.0015f;
        dragAndGravity();
        if (groundAir <= -15 && !lineIdle(line) && line.rope.count >= 2)
            requestAnim(8, 1.0f, swingPose());
        else if (request.id != 3 && request.clip != u"play_fry_re")
            requestAnim(3);
        if (character == 2 && hoverFrames > 0 && !hoverEndShown)
            requestAnim(hoverFrames <= 21 ? 33 : hoverFrames < 60 ? 34 : 35);
    }
    applyLinePull();
    // Read after the jump code, which clears kGround, so touching ground again in the jump's own
    // step counts as a landing.
    const bool wasGround = state & kGround;
    TovGroundContact contact;
    moveWithCollision(contact, walkInput, &CTovPlayer::speedStep);
    if (contact.result & 0x02) {
        setReaction(0x2003);
    } else if (!(state & kLedge)) {
        if (!wasGround && (state & kGround))
            land(contact);
        if (state & kGround) {
            groundCode = contact.code;
            groundSection = contact.section;
            if (groundCode & 0x20)
                setReaction(0x2002);
            groundAnimation(walkInput);
        } else {
            if (request.id == 7)
                requestAnim(3);
            groundCode = 0;
            groundSection = -1;
        }
    }
    if (state & kGround)
        ladderCooldown = 0;
    else if (ladderCooldown > 0)
        --ladderCooldown;
    if (markersOpen && !(state & kLedge))
        enterMarkers(fromX, v);
    if (!(state & (kLedge | kLadder | kDoor))) {
        drawX = x;
        drawY = y;
    }
    if (setAnimation(request) & (2 | 8)) {
        if (currentClip == u"play_fry_re")
            hoverEndShown = 1;
        if (isStretchClip())
            stretchShown = 1;
    }
}

// Needs at least two rope points, which the caller checks. The factor is 2 / pi, so half a turn
// spans 2 and folds into 0 to 1 and back; a segment straight up from the hand gives 0.5.
float CTovPlayer::swingPose() const
{
    const TovRopePoint& hand = line.rope.points[line.rope.count - 1];
    const TovRopePoint& next = line.rope.points[line.rope.count - 2];
    const float dx = facingLeft() ? hand.x - next.x : next.x - hand.x;
    // A half turn of the segment runs the pose out and back.
    float t = std::fmod((std::atan2(next.y - hand.y, dx) + 3.926991f) * 0.63661975f, 2.0f);
    if (t < 0.0f)
        t += 2.0f;
    return t >= 1.0f ? 2.0f - t : t;
}

void CTovPlayer::applyLinePull()
{
    // Walking on the ground she leans against the line and it pulls less,
    // least when it pulls against her facing.
    float factor = 1.0f;
    if ((state & kGround) && walkInput != 0 && (timers[5] || !underWater)) {
        float dx = 0.0f, dy = 0.0f, strength = 0.0f;
        line.getRopeTension(&dx, &dy, &strength, 0);
        factor = (facingLeft() ? dx > 0.0f : dx < 0.0f) ? 0.3f : 0.4f;
    }
    TovRopePull pull;
    line.applyRopePull(pull, &speedX, &speedY, 0, factor, 0.05f);
}

void CTovPlayer::enterMarkers(float fromX, int32_t v)
{
    // The cooldown blocks ladders only, so a door can still be entered while it runs.
    const int32_t which = (v == -1 ? kDoorMarkers : 0) | (ladderCooldown == 0 ? kLadderLines : 0);
    if (!which || !hitMap)
        return;
    // The ray reaches 0.2 past both ends of the step, so a marker is found even when she stands
    // still: a move from 1.0 to 1.1 sweeps 0.8 to 1.3.
    const float out = x >= fromX ? 0.2f : -0.2f;
    TovColRay ray;
    ray.box = &polygon;
    ray.startX = fromX - out;
    ray.endX = x + out;
    ray.startY = ray.endY = y - 0.07f * v;
    TovColHit hit;
    const int32_t found = hitMap->raycastMarkers(hit, ray, which);
    if (found == 1) {
        walkInput = 0;
        state |= kDoor;
        doorTimer = 0;
        doorSection = hit.contact.section;
        doorRecord = hit.contact.shape;
        if (gimmicks)
            gimmicks->openDoor(hitMap->getObject(doorSection, doorRecord));
        x = hit.pointX;
        y = hit.pointY + kFeet;
        speedX = speedY = 0.0f;
        jumpCounter = -1;
        stepAccumulator = 0.0f;
    } else if (found == 2) {
        ladderSection = hit.contact.section;
        ladderLine = hit.contact.shape;
        state = uint16_t((state | kLadder) & ~kGround);
        speedX = speedY = 0.0f;
        x = hit.pointX;
        // Takes back the 0.07 by which the ray was shifted toward the pressed direction.
        y = hit.posY + 0.07f * v;
        ladderInside = ladderOverlaps();
        jumpCounter = -1;
        stepAccumulator = 0.0f;
    }
}

void CTovPlayer::playFootstep(float volume, uint16_t code)
{
    if (inWaterSlow() || (code & 0x10))
        return;
    int32_t id = 19;
    // As a signed number this picks codes 0x8000 to 0xdfff, that is top nibbles 8 to 13. For those
    // the nibble alone sets the sound and bit 0x4 is ignored.
    if (int16_t(code) < -8192) {
        const int32_t nibble = code >> 12;
        id = nibble == 10 ? 64 : nibble == 12 ? 68 : nibble == 13 ? 66 : 19;
    } else if (code & 0x4) {
        id = 202;
    }
    playSe(id, volume);
}
