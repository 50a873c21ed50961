/*
 * Turns button bits into a direction code, the code into an aim in steps of 6 degrees, and the aim
 * into the lure's first position and speed. Codes 0 to 7 turn from +Y towards +X, so code 2 aims
 * along +X. The marks above the low three bits don't disturb the aim, because `aimStep` masks them
 * off.
 */
#include "game/play/line/TovLineCast.h"

#include <cmath>
#include <numbers>

namespace {

constexpr uint16_t kByNibble[16] = {0, 6, 2, 0, 0, 7, 1, 0, 4, 5, 3, 4, 0, 6, 2, 0};
// By 3v + h + 4; the centre (no direction) casts toward her facing.
constexpr int16_t kByKey[9] = {7, 0, 1, 6, -1, 2, 5, 4, 3};
constexpr float kLengths[3] = {5.26f, 6.5f, 3.5f};
constexpr float kSpeedFactors[4] = {1.0f, 1.5f, 0.8f, 1.25f};
constexpr int32_t kFastCharacter = 3;

bool running(uint32_t timers, int32_t n) { return (timers >> n) & 1u; }

} // namespace

uint16_t TovLineCast::directionCode(uint16_t actionBits, bool facingLeft)
{
    const uint16_t nibble = (actionBits & kLureBits) >> 4;
    if (nibble != 0xF)
        return kByNibble[nibble];
    // Opposite bits cancel. Bit 0x8 alone gives v = 1, key 7 and code 4, whose aim step 30 is 180
    // degrees, straight along -Y.
    const int32_t h = ((actionBits & 0x2) ? 1 : 0) - ((actionBits & 0x1) ? 1 : 0);
    const int32_t v = ((actionBits & 0x8) ? 1 : 0) - ((actionBits & 0x4) ? 1 : 0);
    const int16_t code = kByKey[3 * v + h + 4];
    if (code >= 0)
        return static_cast<uint16_t>(code);
    return static_cast<uint16_t>(kFacingCast | (facingLeft ? 6 : 2));
}

TovLineCast::Reach TovLineCast::reach(uint32_t timers, int32_t character)
{
    int32_t length = 0;
    if (running(timers, 11) || running(timers, 13))
        length = 1;
    // Tested last so that timer 14 wins over the longer line of timers 11 and 13.
    if (running(timers, 14))
        length = 2;
    int32_t speed = 0;
    if (running(timers, 12) || running(timers, 13))
        speed = 1;
    if (running(timers, 14))
        speed = 2;
    // Replaces any timer's factor, even the slow one, but leaves the length: timer 14 with this
    // character gives 3.5 and 1.25.
    if (character == kFastCharacter)
        speed = 3;
    return {kLengths[length], kSpeedFactors[speed]};
}

TovLineCast::Start TovLineCast::start(float x, float y, uint16_t code, float speedFactor, bool onGround)
{
    Start s;
    s.aimStep = aimStep(code);
    const float a = static_cast<float>(s.aimStep) * 6.0f * std::numbers::pi_v<float> / 180.0f;
    s.directionX = std::sin(a);
    s.directionY = std::cos(a);
    s.x = x;
    s.y = y;
    s.tailX = x - s.directionX * kTail;
    s.tailY = y - s.directionY * kTail;
    s.speedX = s.directionX * kSpeed * speedFactor;
    s.speedY = s.directionY * kSpeed * speedFactor;
    s.code = onGround ? code : static_cast<uint16_t>(code | kAirCast);
    return s;
}
