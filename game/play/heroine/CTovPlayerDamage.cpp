/*
 * Turns damage into reactions and runs the hit, death and warp updates that follow. requestDamage
 * handles HP and passes a code to setReaction, which decides whether the code is accepted and
 * stores it. updateHit and updateDeath choose pose and movement from that stored code, and what
 * they meet while moving can raise a new reaction. The segment tests work on a box around the
 * drawn position, not the physical one.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "game/app/LGameData.h"
#include "game/play/CTovFieldWorld.h"
#include "game/play/collision/CTovFieldCol.h"
#include "game/play/heroine/CTovPlayer.h"

namespace {

// Bit 0x2000 alone marks a fatal code, so 0x2005 is fatal and 0x1002 is not.
bool isDeath(uint16_t code) { return code & 0x2000; }

// Both end points of each segment on different sides of the other (an end
// on the line counts as crossing).
bool segmentsCross(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy)
{
    // The sign tells on which side of the line p-q the point r lies. For (0,0)-(2,0), the point
    // (1,1) gives 2 and (1,-1) gives -2; the negative product means they are on opposite sides.
    const auto side = [](float px, float py, float qx, float qy, float rx, float ry) {
        return (qx - px) * (ry - py) - (qy - py) * (rx - px);
    };
    return side(ax, ay, bx, by, cx, cy) * side(ax, ay, bx, by, dx, dy) <= 0.0f &&
           side(cx, cy, dx, dy, ax, ay) * side(cx, cy, dx, dy, bx, by) <= 0.0f;
}

// The free span around (x, y) along one axis, from rays at three offsets
// across it out to low and high (offsets from her): the nearest hits.
void freeSpan(const CTovFieldCol& map, float x, float y, bool vertical, const std::array<float, 3>& across,
              float& low, float& high)
{
    // low and high are both the reach and the result, so copies keep each ray at full length while
    // the results shrink.
    const float lowReach = low, highReach = high;
    TovColRay ray;
    TovColHit hit;
    for (float d : across) {
        ray.startX = vertical ? x + d : x;
        ray.startY = vertical ? y : y + d;
        for (const bool up : {false, true}) {
            const float reach = up ? highReach : lowReach;
            ray.endX = vertical ? ray.startX : x + reach;
            ray.endY = vertical ? y + reach : ray.startY;
            if (!map.raycast(hit, ray))
                continue;
            // As an offset from her, the nearest hit on the low side is the largest value: -0.3
            // beats -0.6.
            const float at = vertical ? hit.pointY - y : hit.pointX - x;
            if (up)
                high = std::min(high, at);
            else
                low = std::max(low, at);
        }
    }
}

} // namespace

int32_t CTovPlayer::requestDamage(int32_t type, int32_t direction, float damage, int32_t flags)
{
    const LGameData* data = LGameData::instance();
    // In this mode the damage amount is ignored and type 3 is fatal at once. setReaction still
    // applies its own refusals.
    if (data && data->damageModeFlag) {
        switch (type) {
        case 1: return setReaction(0x1000, int16_t(direction), 0);
        case 2: return setReaction(0x1001, 0, 0);
        case 3: return setReaction(0x2000, 0, 0);
        default: return 0;
        }
    }
    if (invincibility > 0)
        return 0;
    if (type >= 1 && type <= 3) {
        // Missing data counts as 0 HP and returns below, so data is not null where the gauge is
        // read again.
        const float hp = data ? data->gauges[0] : 0.0f;
        if (hp <= 0.0f)
            return setReaction(0x2000, 0, 0);
        if (!(state & (kHit | kDying))) {
            reduceHp(damage);
            if (data->gauges[0] <= 0.0f)
                return setReaction(0x2000, 0, 0);
        }
    }
    switch (type) {
    case 1: return setReaction(0x1000, int16_t(direction), 0);
    case 2: return setReaction(0x1001, 0, 0);
    // Type 3 alone passes its flags on; bit 0 of them means no invincibility afterwards.
    case 3: return setReaction(0x1000, int16_t(direction), flags);
    default: return 0;
    }
}

int32_t CTovPlayer::setReaction(uint16_t code, int16_t value, int32_t flags)
{
    if (code == 0x1001 && timers[3])
        code = 0x1000;
    if (state & kDoor)
        return 0;
    // Codes not listed here, such as 0x2001 for falling out and 0x2005 for the ladder crush, get
    // through invincibility.
    if (invincibility > 0 && (code == 0x1000 || code == 0x1001 || code == 0x2000 || code == 0x2002))
        return 0;
    if (isDeath(code)) {
        // A death is accepted once, but it may replace a hit that is still running.
        if ((state & kDying) || isDeath(reactionCode))
            return 0;
        reactionFlags = flags;
        reactionCode = code;
        // The code has to be stored before this call: reduceHp skips the halving for timers[1]
        // once reactionCode is fatal.
        reduceHp(6000.0f);
        // squash only ever shrinks these scales, so it must start from full size.
        if (code == 0x2003)
            bodyScaleX = bodyScaleY = 1.0f;
    } else {
        if ((state & (kHit | kDying)) || isDeath(reactionCode))
            return 0;
        reactionFlags = flags;
        reactionCode = code;
        reactionValue = value;
    }
    if (!(state & kDying)) {
        spawnEffect(9, x, y, 1.0f);
        if (code == 0x1000 || code == 0x2000)
            playSe(121);
        else if (code == 0x1001)
            playSe(120);
        if (code == 0x1000 || code == 0x1001 || code == 0x2000 || code == 0x2002)
            hitFlash = 6;
    }
    const LGameData* data = LGameData::instance();
    if (!(data && data->damageModeFlag))
        invincibility = (flags & 1) ? 0 : 120;
    return 1;
}

// Returns whether HP is left, also when a running hit or death kept the amount from being taken.
// Without game data it returns false.
bool CTovPlayer::reduceHp(float amount)
{
    LGameData* data = LGameData::instance();
    if (!data)
        return false;
    if (!(state & (kHit | kDying))) {
        if (timers[1] && !isDeath(reactionCode))
            amount *= 0.5f;
        data->gauges[0] = std::max(0.0f, data->gauges[0] - amount);
    }
    return data->gauges[0] > 0.0f;
}

void CTovPlayer::checkFallOut()
{
    const TovColFieldBounds* bounds = hitMap ? hitMap->getFieldBounds() : nullptr;
    if (!(state & kDying) && bounds && y < bounds->bottom - 20.0f)
        setReaction(0x2001);
}

void CTovPlayer::getBodyBox(TovPlayerBox& box) const
{
    // Crouching lowers the top only: the bottom stays at 0.095 + 0.38 = 0.475 below her, while the
    // top drops from 0.475 to 0.285.
    if ((state & kGround) && crouch > 0)
        box = {drawX, drawY - 0.095f, kHalfWidth, 0.38f};
    else
        box = {drawX, drawY, kHalfWidth, 0.475f};
}

bool CTovPlayer::hitTestSegment(float x0, float y0, float x1, float y1) const
{
    TovPlayerBox box;
    getBodyBox(box);
    // The body is tested as a cross of two lines inside the box, so a segment that just cuts a
    // corner of the box misses. Standing, the upright line runs from 0.2375 below to 0.475 above
    // the centre.
    return segmentsCross(x0, y0, x1, y1, box.x, box.y - box.halfHeight / 2.0f, box.x, box.y + box.halfHeight) ||
           segmentsCross(x0, y0, x1, y1, box.x - box.halfWidth / 2.0f, box.y, box.x + box.halfWidth / 2.0f, box.y);
}

uint16_t CTovPlayer::hitTestSegmentFlag(float x0, float y0, float x1, float y1) const
{
    return hitTestSegment(x0, y0, x1, y1) ? 1 : 0;
}

void CTovPlayer::getContactInfo(TovPlayerContactInfo& info) const
{
    info = TovPlayerContactInfo();
    info.lineState = line.state;
    info.throwCode = uint8_t(throwCode & 0xff);
    if (line.state != CTovLure::kIdle)
        info.lineFlags = line.flags;
}

// Runs one frame of a hit: pose, movement, then the countdown of hitStun. Code 0x1001 passes
// through a second stage, 0x1002, before the hit ends.
void CTovPlayer::updateHit()
{
    if (reactionCode == 0x1001) {
        requestAnim(12);
        state |= kBusy | kLineFree | kPosing;
    } else {
        if (hitStun > 66)
            state |= kBusy | kLineFree;
        if (timers[2])
            requestAnim(26, 2.0f);
        else if (reactionCode == 0x1002)
            requestAnim(27, 1.5f);
        else
            requestAnim(13, 0.0f, std::clamp(1.0f - (speedY + kJumpSpeed) * 3.5206304f, 0.0f, 1.0f));
    }
    crouch = 0;
    if (jumpLock > 0)
        --jumpLock;
    if (state & kLadder) {
        TovAnimRequest keep = request;
        // A step of 0 keeps her on the ladder line, and no gravity or collision applies.
        climbLadder(0.0f, keep);
    } else {
        const bool wasGround = state & kGround;
        if (wasGround) {
            walkInput = 0;
            groundAir = 0;
            pressToGround();
        } else {
            groundAir = -1;
            dragAndGravity();
        }
        TovGroundContact contact;
        // Direction 0 rules out grabbing a ledge during a hit; hitSpeedStep takes the place of
        // walking input.
        moveWithCollision(contact, 0, &CTovPlayer::hitSpeedStep);
        if (contact.result & 0x02) {
            setReaction(0x2003);
            // The death takes over, so the countdown below must not end the hit and clear
            // reactionCode.
            return;
        }
        if (state & kGround) {
            groundCode = contact.code;
            groundSection = contact.section;
        }
        if (contact.code & 0x20)
            setReaction(0x2002);
        if (!wasGround && (state & kGround) && reactionCode == 0x1000) {
            // Landing from the air bounces her along the ground normal: an impact of 0.1 gives
            // 0.11, and the cap holds from about 0.116.
            const float t = std::min(1.1f * contact.impact, 0.12781802f);
            speedX += normalX * t;
            if (!timers[2])
                speedY += normalY * t;
        }
    }
    drawX = x;
    drawY = y;
    if (--hitStun <= 0) {
        if (reactionCode == 0x1001) {
            reactionCode = 0x1002;
            hitStun = timers[3] ? 10 : timers[2] ? 45 : 90;
        } else {
            state &= ~kHit;
            reactionCode = 0;
            crouch = (state & kGround) ? 10 : 0;
            if (dizzy)
                dizzy->release();
            // Invincibility starts afresh when the hit ends, unless bit 0 of the stored flags
            // forbids it.
            invincibility = (reactionFlags & 1) ? 0 : 120;
        }
    }
    setAnimation(request);
}

void CTovPlayer::squash()
{
    // Once one press clip is playing, only its own axis is measured; before that, both are.
    if (currentClip != u"play_press2") {
        float m = -kFeet, l = kTop;
        freeSpan(*hitMap, x, y, true, {-kHalfWidth, 0.0f, kHalfWidth}, m, l);
        // The factor is 1 / 1.2825, so a gap of 1.2825 gives full scale and 0.64125 gives 0.5.
        // Gaps under a scale of 0.19 are ignored, and a scale never grows back here.
        const float f = (l - m) * 0.77972716f;
        if (f >= 0.19f && f < bodyScaleY) {
            bodyScaleY = f;
            y += (l - m) * 0.7f * 0.95f / 1.2825f + m;
        }
    }
    if (currentClip != u"play_press") {
        float o = -kHalfWidth, m = kHalfWidth;
        freeSpan(*hitMap, x, y, false, {-kFeet, 0.0f, kTop}, o, m);
        const float f = (m - o) * 1.5037595f;
        if (f >= 0.19f && f < bodyScaleX) {
            bodyScaleX = f;
            // The constants reduce to one half, which puts her in the middle of the gap.
            x += (m - o) * 0.35f * 0.95f / 0.665f + o;
        }
    }
    const bool vertical = currentClip == u"play_press" || bodyScaleX >= bodyScaleY;
    const float scale = vertical ? bodyScaleY : bodyScaleX;
    // What one axis loses, the others partly gain: a scale of 0.5 widens them to 1.25.
    const float widen = (1.0f - scale) * 0.5f + 1.0f;
    if (model && model->root) {
        if (vertical)
            model->root->setScale({0.19f * widen, 0.19f * scale, 0.19f * widen});
        else
            model->root->setScale({0.19f * scale, 0.19f * widen, 0.19f * scale});
    }
    requestAnim(vertical ? 22 : 21);
}

void CTovPlayer::updateDeath()
{
    const bool falling = request.id >= 15 && request.id <= 20;
    if (!falling && request.id != 14 && request.id != 21 && request.id != 22)
        requestAnim(14);
    state |= kBusy | kLineFree | kPosing;
    bool moves = true;
    // The order of these cases matters: a crushed body stays put whatever else is set.
    if (state & kCrushed) {
        requestAnim(14);
        moves = false;
    } else if (state & kLadder) {
        // Clearing the flag doesn't disturb climbLadder, which goes by the stored ladder line. She
        // is held for this frame, and the next one takes another branch.
        state &= ~kLadder;
        TovAnimRequest keep = request;
        climbLadder(0.0f, keep);
        moves = false;
    } else if (reactionCode == 0x2003) {
        if (hitMap)
            squash();
        moves = false;
    } else if (state & kGround) {
        if (falling)
            requestAnim(facingLeft() ? 20 : 19);
        walkInput = 0;
        groundAir = 0;
        pressToGround();
    } else {
        // 17 and 18 follow on from 15 and 16 at the end of this method, so they must not be reset
        // here.
        if (request.id != 17 && request.id != 18)
            requestAnim(facingLeft() ? 16 : 15);
        groundAir = -1;
        dragAndGravity();
    }
    if (moves) {
        TovGroundContact contact;
        moveWithCollision(contact, 0, &CTovPlayer::hitSpeedStep);
        groundCode = contact.code;
        if (contact.result & 0x02)
            state |= kCrushed;
    }
    drawX = x;
    drawY = y;
    const int32_t status = setAnimation(request);
    if ((status & 8) && (request.id == 15 || request.id == 16))
        requestAnim(facingLeft() ? 18 : 17);
}

void CTovPlayer::updateWarp()
{
    requestAnim(23);
    state |= kBusy | kLineFree | kPosing;
    const TovColObject* door = hitMap ? hitMap->getObject(doorSection, doorRecord) : nullptr;
    if (door) {
        float wx = door->x, wy = door->y;
        // In a moving section the stored door position is local and has to be transformed; she
        // then stands with her feet on it. Without a door record she stays where she is.
        if (const TovColSectionState* moving = hitMap->getMovingSection(doorSection))
            moving->current.apply(door->x, door->y, wx, wy);
        x = wx;
        y = wy + kFeet;
    }
    drawX = x;
    drawY = y;
    if (doorTimer < 120)
        ++doorTimer;
    setAnimation(request);
}
