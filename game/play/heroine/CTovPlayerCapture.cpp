/*
 * Handles contact with creatures, from touch damage to the reeling in of a catch. scanEnemies
 * turns a hooked creature that reaches her into captured and sets kReeling. While that flag is
 * set, updateCaptureReel raises captureProgress towards 1, and finishCapture then reports the
 * catch to the enemy manager and ends the reel.
 */
#include <algorithm>

#include "game/enemy/CTovEnemy.h"
#include "game/enemy/CTovEnemyManager.h"
#include "game/play/heroine/CTovPlayer.h"

namespace {

// "fish_in01", "item_get01", "item_complete01".
constexpr int32_t kReelHalfEffect = 2;
constexpr int32_t kGoalCountEffect = 28;
constexpr int32_t kGoalReachedEffect = 27;
// "SEID_CaptureEnemy", "SEID_CaptureEnemyIn".
constexpr int32_t kCaptureSe = 26;
constexpr int32_t kCaptureInSe = 27;
constexpr float kCaptureLift = 0.0177525f;
constexpr float kReelFrames = 15.0f;
// A creature that takes all of the line's pull would never come in: it
// still comes within a second.
constexpr float kLeastReelStep = 1.0f / 60.0f;
// Sixty float steps of 1/60 fall short of 1 by rounding.
constexpr float kReelEnd = 1.0f - 1e-5f;
constexpr size_t kFastReelTimer = 10;

} // namespace

void CTovPlayer::updateCaptureReel()
{
    if (!(state & kReeling))
        return;
    state |= kBusy;
    const float bias = captured ? captured->ropeBias() : 1.0f;
    // A bias of 0 takes 15 frames and 0.5 takes 30; the timer doubles the step. Without the timer,
    // a bias of 0.75 or more comes down to the least step, 60 frames, as does a missing creature.
    const float step = (1.0f - std::min(1.0f, bias)) * (timers[kFastReelTimer] ? 2.0f : 1.0f) / kReelFrames;
    captureProgress += std::max(step, kLeastReelStep);
    // itemShown limits the effect to once per catch, as progress stays past the half for many
    // frames.
    if (captureProgress >= 0.5f && !itemShown) {
        itemShown = 1;
        spawnEffect(kReelHalfEffect, x, y, 1.0f);
    }
    if (captureProgress >= kReelEnd) {
        captureProgress = 1.0f;
        finishCapture();
    }
    if (enemies)
        enemies->calcCaptureArc(captureProgress);
}

void CTovPlayer::finishCapture()
{
    // A creature its kind released meanwhile gives nothing.
    if (enemies && captured && captured->inUse()) {
        const int32_t result = enemies->onEnemyCaptured(captured);
        if (result == 1)
            spawnEffect(kGoalCountEffect, x, y, 1.0f);
        else if (result == 2)
            spawnEffect(kGoalReachedEffect, x, y, 1.0f);
        playSe(kCaptureInSe);
    }
    // The reel ends even when there was nothing to hand over; otherwise kReeling would stay set
    // and the catch would run on.
    captured = nullptr;
    state &= ~kReeling;
    itemShown = 0;
}

void CTovPlayer::scanEnemies()
{
    if ((state & kDying) || !enemies)
        return;
    TovPlayerBox body;
    getBodyBox(body);
    const TovEnemyBox box{body.x, body.y, body.halfWidth, body.halfHeight};
    CTovEnemy* hooked = line.state == CTovLure::kFastened ? line.hooked : nullptr;
    // A catch needs a fastened line, and she must not be on a ladder or ledge. State -2 and
    // kCaught both fail this test afterwards, so a creature is caught once.
    if (!(state & (kLineFree | kLadder | kLedge)) && hooked && hooked->hitTestBox(box) && hooked->state >= -1 &&
        !(hooked->flags & (CTovEnemy::kUncatchable | CTovEnemy::kCaught))) {
        hooked->state = -2;
        hooked->flags |= CTovEnemy::kCaught;
        hooked->lureHolder = nullptr;
        if (hooked->effectLink)
            hooked->effectLink->release();
        // The callback runs before the line is cleared, so it still finds the line fastened to the
        // creature.
        if (hooked->resource && hooked->resource->cbCaptured)
            hooked->resource->cbCaptured(hooked, line.owner, 0);
        line.flags = 0;
        line.state = CTovLure::kIdle;
        line.hooked = nullptr;
        // The line must be idle again, with its hook and rope cleared, before a new cast can
        // start.
        line.rope.clear();
        captured = hooked;
        state |= kReeling;
        captureProgress = 0.0f;
        itemShown = 0;
        if (!(state & kGround))
            speedY += kCaptureLift;
        playSe(kCaptureSe);
    }
    for (CTovEnemy* e = enemies->findTouchingEnemy(box, nullptr); e; e = enemies->findTouchingEnemy(box, e)) {
        if (e->resource && e->resource->cbTouched)
            e->resource->cbTouched(e, this, 0);
        if (!e->inUse())
            enemies->unlinkEnemy(e);
        const bool plain = e->state == 0 || (e->flags & CTovEnemy::kAlwaysTouchable);
        // The side is 1 when she stands to the right of the creature or exactly level with it, and
        // -1 to its left.
        const int32_t side = body.x >= e->bodyBox.x ? 1 : -1;
        requestDamage(plain ? e->touchReaction : e->touchReactionOther, side, float(e->getAttackDamage()),
                      e->touchParam);
    }
}
