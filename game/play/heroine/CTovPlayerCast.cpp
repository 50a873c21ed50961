/*
 * Turns a press of the lure buttons into a cast of the line. The request stays in state while a
 * button is held, so a press made while she is busy or the line is out takes effect as soon as
 * both allow it.
 */
#include "game/play/heroine/CTovPlayer.h"
#include "game/play/line/TovLineCast.h"

namespace {

constexpr int16_t kThrowFrames = 30;
constexpr int32_t kLureShotSe = 15;

} // namespace

void CTovPlayer::updateCast()
{
    const uint16_t held = actions & TovLineCast::kLureBits;
    if (held & ~previousActions) {
        uint32_t running = 0;
        // Packs the running timers into bits: timers 0 and 3 give 1 + 8 = 9. The reach is fixed at
        // the press, not at the cast.
        for (int32_t i = 0; i < kTimerCount; ++i)
            running |= timers[i] != 0 ? 1u << i : 0u;
        const TovLineCast::Reach reach = TovLineCast::reach(running, character);
        line.flightLimit = line.fastenedLimit = reach.length;
        line.speedFactor = reach.speedFactor;
        state |= kCastRequest;
        throwCode = TovLineCast::directionCode(actions, facingLeft());
    }
    // Letting go before the cast cancels the request.
    if (!held)
        state &= ~kCastRequest;
    if ((state & kCastRequest) && !(state & kBusy) && line.state == CTovLure::kIdle) {
        const TovLineCast::Start start = TovLineCast::start(x, y, throwCode, line.speedFactor, state & kGround);
        line.cast(start);
        throwCode = start.code;
        throwTimer = kThrowFrames;
        state = uint16_t((state & ~kCastRequest) | kCastStarted);
        playSe(kLureShotSe);
    }
    if (throwTimer > 0)
        --throwTimer;
}
