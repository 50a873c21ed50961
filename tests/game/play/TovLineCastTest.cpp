/*
 * Pins down how TovLineCast turns key bits into a direction code, how timers and character set the
 * reach, and how a code and speed factor become a starting speed and tail position. The tests
 * follow the order of a cast: directionCode, then reach, then start. Codes 0 to 7 run clockwise
 * from straight up, and start looks up the angle for a code in kAimSteps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/play/line/TovLineCast.h"

namespace {

// Stick bits fill the low nibble. The lure keys use the same order four bits higher, so 0x10 is
// left and 0x40 is up.
constexpr uint16_t kLeft = 0x1, kRight = 0x2, kUp = 0x4, kDown = 0x8;

TEST(TovLineCast, LureNibbleTableByItsSixteenRows)
{
    // Indexed by the lure nibble. Opposite keys cancel: left with right gives 0, and 13 (left, up,
    // down) gives 6, plain left.
    const uint16_t expected[16] = {0, 6, 2, 0, 0, 7, 1, 0, 4, 5, 3, 4, 0, 6, 2, 0};
    // Stops before 15, because a full nibble is the lure key that takes its direction from the
    // stick, as the next test shows.
    for (uint16_t nibble = 0; nibble < 15; ++nibble)
        EXPECT_EQ(TovLineCast::directionCode(static_cast<uint16_t>(nibble << 4), false), expected[nibble]) << nibble;
    // Left alone, up-right, down-left; up-left with up-right casts up.
    EXPECT_EQ(TovLineCast::directionCode(0x0010, false), 6);
    EXPECT_EQ(TovLineCast::directionCode(0x0060, false), 1);
    EXPECT_EQ(TovLineCast::directionCode(0x0090, false), 5);
    EXPECT_EQ(TovLineCast::directionCode(0x0070, false), 0);
}

TEST(TovLineCast, LureKeyCastsByTheStickOrTowardHerFacing)
{
    struct Case {
        uint16_t stick;
        bool facingLeft;
        uint16_t code;
    };
    // With the stick at rest the facing decides, and 0x10 is added to the plain code: 0x12 for
    // right, 0x16 for left. Once the stick is pushed, facing has no effect.
    for (const Case c : {Case{0, false, 0x12}, Case{0, true, 0x16}, Case{kUp | kLeft, false, 7}, Case{kUp, true, 0},
                         Case{kUp | kRight, false, 1}, Case{kLeft, false, 6}, Case{kRight, true, 2},
                         Case{kDown | kLeft, false, 5}, Case{kDown, false, 4}, Case{kDown | kRight, false, 3}})
        EXPECT_EQ(TovLineCast::directionCode(static_cast<uint16_t>(0x00f0 | c.stick), c.facingLeft), c.code)
            << c.stick << c.facingLeft;
}

TEST(TovLineCast, ReachByTimersAndCharacter)
{
    struct Case {
        uint32_t timers;
        int32_t character;
        float length;
        float factor;
    };
    // Bit 11 lengthens the line, bit 12 speeds it up and bit 13 does both. Bit 14 shortens it and
    // wins over bit 11. Character 3 has factor 1.25, even with bit 14 set, though the length still
    // drops to 3.5.
    for (const Case c : {Case{0, 0, 5.26f, 1.0f}, Case{1u << 11, 0, 6.5f, 1.0f}, Case{1u << 12, 0, 5.26f, 1.5f},
                         Case{1u << 13, 0, 6.5f, 1.5f}, Case{1u << 14, 0, 3.5f, 0.8f},
                         Case{(1u << 11) | (1u << 14), 0, 3.5f, 0.8f}, Case{0, 3, 5.26f, 1.25f},
                         Case{1u << 14, 3, 3.5f, 1.25f}}) {
        const TovLineCast::Reach r = TovLineCast::reach(c.timers, c.character);
        EXPECT_FLOAT_EQ(r.length, c.length) << c.timers << " " << c.character;
        EXPECT_FLOAT_EQ(r.speedFactor, c.factor) << c.timers << " " << c.character;
    }
}

TEST(TovLineCast, StartAimsBySixDegreeStepsFromStraightUp)
{
    for (uint16_t code = 0; code < 8; ++code) {
        for (const float factor : {1.0f, 1.5f, 0.8f, 1.25f}) {
            const TovLineCast::Start s = TovLineCast::start(1.0f, 2.0f, code, factor, true);
            // The angle is measured from up, so x takes the sine and y the cosine. Step 15 is 90
            // degrees, which gives a speed of 0.18 * factor along x and none along y. The tail
            // lies 0.24 behind the start whatever the factor.
            const float a = static_cast<float>(TovLineCast::kAimSteps[code]) * 6.0f * 3.14159265f / 180.0f;
            EXPECT_EQ(s.aimStep, TovLineCast::kAimSteps[code]);
            EXPECT_NEAR(s.speedX, 0.18f * factor * std::sin(a), 1e-6f) << code;
            EXPECT_NEAR(s.speedY, 0.18f * factor * std::cos(a), 1e-6f) << code;
            EXPECT_NEAR(s.tailX, 1.0f - 0.24f * std::sin(a), 1e-6f) << code;
            EXPECT_NEAR(s.tailY, 2.0f - 0.24f * std::cos(a), 1e-6f) << code;
            EXPECT_EQ(s.code, code);
        }
    }
    // The facing code 0x12 aims at step 15, level to the right, and comes back with 0x20 added
    // when the last argument is false.
    EXPECT_EQ(TovLineCast::start(0.0f, 0.0f, 0x12, 1.0f, false).code, 0x32);
    EXPECT_EQ(TovLineCast::start(0.0f, 0.0f, 0x12, 1.0f, false).aimStep, 15);
}

} // namespace
