/*
 * Advances the heroine by one step. Timers, masked input and pending reactions are settled first,
 * then exactly one state handler moves her, and the line, arm, contacts and effects follow from
 * where she ended up. Codes waiting in reactionCode become state bits before the handler is
 * chosen, so a hit or death takes over in that same step.
 */
#include "game/play/collision/CTovFieldCol.h"
#include "game/play/heroine/CTovPlayer.h"

namespace {

uint16_t controlMask(int16_t level)
{
    switch (level) {
    case 1: return 0x0103;
    case 2: return 0x010f;
    case 3: return 0x01ff;
    default: return 0xffff;
    }
}

} // namespace

void CTovPlayer::startReaction()
{
    // This comes first because the knockback below is skipped for as long as kLadder is set.
    if (state & kLadder) {
        TovColRay at;
        at.box = &polygon;
        at.startX = at.endX = x;
        at.startY = at.endY = y;
        if (hitMap && !hitMap->testBox(at))
            state &= ~kLadder;
    }
    state = uint16_t((state | kHit) & ~kLedge);
    if (reactionCode == 0x1001) {
        if (state & kReeling)
            finishCapture();
        hitStun = 120;
    } else {
        hitStun = timers[3] ? 40 : 90;
        if (timers[2])
            speedX = 0.0f;
        if (!(state & kLadder) && reactionValue != 0 && !timers[2]) {
            speedX = reactionValue > 0 ? 0.064f : -0.064f;
            if (state & kGround) {
                speedY = 0.113616f;
                state &= ~(kGround | kLedge);
                jumpLock = 6;
            }
        }
    }
    if (!timers[3] && dizzy)
        dizzy->start();
    line.flags = uint16_t((line.flags & ~1u) | 2u);
}

void CTovPlayer::update(uint16_t actionBits)
{
    updateOxygen();
    updateBlink();
    // updateOxygen and updateBlink have already run, so a timer at 1 still counts for them but
    // reads 0 for the reactions and handlers below. timers[0] is left out.
    for (int32_t i = 1; i < kTimerCount; ++i) {
        if (timers[i] > 0)
            --timers[i];
    }
    previousActions = actions;
    actions = actionBits & controlMask(controlLevel);
    const bool left = actions & kLeft, right = actions & kRight;
    const bool up = actions & kUp, down = actions & kDown;
    const int32_t h = left && !right ? -1 : right && !left ? 1 : 0;
    const int32_t v = up && !down ? -1 : down && !up ? 1 : 0;
    // A held jump counts 1 to 9 and then turns to -1, which only a release resets. A press
    // therefore stays usable for nine steps, even if she lands a little after it.
    if (actions & kJump) {
        if (jumpCounter >= 0)
            jumpCounter = int16_t(jumpCounter >= 9 ? -1 : jumpCounter + 1);
    } else {
        jumpCounter = 0;
    }
    if (character == 4)
        updateGun();
    if (character == 2)
        updateHover();
    // Clears bits 11 to 13 and 15, so whoever wants one of them must set it again every step.
    state &= 0x47ff;
    if ((reactionCode & 0x1000) && !(state & kHit))
        startReaction();
    if (!(state & kDying) && (reactionCode & 0x2000)) {
        if (state & kReeling)
            finishCapture();
        state = uint16_t((state | kDying) & ~kLedge);
        playSe(reactionCode == 0x2003 ? 23 : 22);
    }
    updateCaptureReel();
    // Several of these bits can be set together, as when she is hit on a ladder; the order decides
    // which handler gets the step.
    if (state & kDoor)
        updateWarp();
    else if (state & kDying)
        updateDeath();
    else if (state & kHit)
        updateHit();
    else if (state & kLadder)
        updateOnLadder(h, v);
    else if (state & kLedge)
        updateLedgeClimb((facingLeft() ? -h : h) + (up ? 1 : 0) - (down ? 1 : 0));
    else
        updateWalk(h, v);
    updateCast();
    line.update(actions);
    updateArm();
    // Must follow line.update, so that the strip is built from this step's rope.
    line.mesh.update(line.rope);
    scanEnemies();
    checkFallOut();
    updateWaterContact();
    placeDizzy();
    updateRunDust();
    updateBuffEffects();
}
