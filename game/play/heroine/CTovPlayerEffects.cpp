/*
 * Starts and ends the looping effects that go with running, buffs and hovering, according to her
 * current state. A LoopEffect pairs an effect with its play serial and may be started or ended
 * again on each call without harm. placeDizzy also sets effectAnchor, where the other effects
 * start, so it has to run before them for a current position.
 */
#include <algorithm>
#include <cmath>

#include "game/play/CTovEffect.h"
#include "game/play/CTovFieldWorld.h"
#include "game/play/heroine/CTovPlayer.h"

namespace {

constexpr int32_t kRunDust = 4;
constexpr int32_t kBuffSparkle = 31;
constexpr int32_t kCotton = 50;
// How a looping effect is asked to end or go on.
constexpr int32_t kEndNow = 0;
constexpr int32_t kFadeOut = 1;
constexpr int32_t kKeepPlaying = 2;
constexpr uint32_t kDustRunning = 2;
constexpr uint32_t kDustStopped = 1;

} // namespace

bool CTovPlayer::LoopEffect::playing() const
{
    // The pointer alone proves nothing: a different serial means the object is now playing
    // something else, and she must leave it alone.
    return effect && effect->playSerial() == serial && effect->node();
}

bool CTovPlayer::LoopEffect::start(CTovFieldWorld* world, int32_t kind, const RVector3& anchor, float scale)
{
    if (playing())
        return true;
    effect = world ? world->effects().spawn(kind, anchor, false, scale) : nullptr;
    serial = effect ? effect->playSerial() : 0;
    return effect != nullptr;
}

void CTovPlayer::LoopEffect::end(int32_t how)
{
    if (playing()) {
        // Negative values stop the effect outright; others are passed on as a release mode.
        if (how < 0)
            effect->stop();
        else
            effect->release(how);
    }
    effect = nullptr;
    serial = 0;
}

void CTovPlayer::placeDizzy()
{
    effectAnchor = RVector3(drawX, drawY, 0.0f);
    if (dizzy) {
        dizzy->facingLeft = facingLeft();
        dizzy->position = RVector3(drawX, drawY + 1.2f, 0.0f);
    }
}

void CTovPlayer::updateWaterContact()
{
    float body[16] = {};
    // An identity matrix with her position in elements 12 and 13.
    body[0] = body[5] = body[10] = body[15] = 1.0f;
    body[12] = x;
    body[13] = modelY();
    waterContact.update(speedY, body, 1);
}

void CTovPlayer::updateRunDust()
{
    const bool onGround = (state & kGround) && !(state & (kLadder | kLedge));
    const float speed = std::fabs(speedX);
    if (onGround && !underWater && (groundCode >> 12) != 13 && speed > 0.16f) {
        // Dust grows with speed: 0.2 gives a scale of 0.8, and 0.24 or more gives 1.
        if (!runDust.playing() &&
            runDust.start(world, kRunDust, effectAnchor, std::min(1.0f, (speed - 0.04f) * 5.0f)) &&
            facingLeft() && runDust.effect->node())
            runDust.effect->node()->setRotation({0.0f, 3.1415927f, 0.0f});
        if (runDust.playing()) {
            runDust.effect->release(kKeepPlaying);
            runDustState = kDustRunning;
        }
    } else if (runDustState == kDustRunning) {
        runDust.end(kFadeOut);
        runDustState = kDustStopped;
    }
}

void CTovPlayer::updateBuffEffects()
{
    // timers[0] is left out, so it never counts as a buff.
    const bool buffed = std::any_of(timers.begin() + 1, timers.end(), [](int32_t t) { return t != 0; });
    if (buffed)
        buffEffect.start(world, kBuffSparkle, effectAnchor, 1.0f);
    else
        buffEffect.end(kEndNow);
    if (character != 2)
        return;
    if (hoverLift > 0.0f)
        hoverEffect.start(world, kCotton, effectAnchor, 1.0f);
    else
        hoverEffect.end(-1);
}
