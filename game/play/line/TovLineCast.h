#pragma once

#include <cstdint>

// The cast's tables: the throw direction from the lure buttons, the aim by
// direction, the line's length and speed by the buff timers, and the
// lure's start.
struct TovLineCast {
    // Direction-code marks.
    static constexpr uint16_t kFacingCast = 0x10;
    static constexpr uint16_t kAirCast = 0x20;
    // Action bits of the four lure directions.
    static constexpr uint16_t kLureBits = 0x00f0;
    static constexpr float kSpeed = 0.18f;
    static constexpr float kTail = 0.24f;

    // What the lure starts with.
    struct Start {
        float x = 0.0f;
        float y = 0.0f;
        float tailX = 0.0f;
        float tailY = 0.0f;
        float speedX = 0.0f;
        float speedY = 0.0f;
        float directionX = 0.0f;
        float directionY = 0.0f;
        int16_t aimStep = 0;
        uint16_t code = 0;
    };
    // Line limits and speed of a cast.
    struct Reach {
        float length = 0.0f;
        float speedFactor = 1.0f;
    };

    // The throw direction code of the action bits, 0..7 or a facing code
    // with kFacingCast when all four lure bits are held without a
    // direction.
    static uint16_t directionCode(uint16_t actionBits, bool facingLeft);
    static int16_t aimStep(uint16_t code) { return kAimSteps[code & 7]; }
    // From the buff timers running (bit n for timer n) and the character.
    static Reach reach(uint32_t timers, int32_t character);
    // From her physics position, with the air mark when she is off the
    // ground.
    static Start start(float x, float y, uint16_t code, float speedFactor, bool onGround);

    static constexpr int16_t kAimSteps[8] = {0, 6, 15, 24, 30, 36, 45, 54};
};
