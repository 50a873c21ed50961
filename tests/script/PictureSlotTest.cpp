/*
 * Runs picture motions update by update and checks where they end: moves, fades, shakes, swings
 * and the placement of scaled pictures. A start call sets up the motion and update advances it,
 * copying the result to the sprite. The return value of update tells whether the script must still
 * wait, which depends on the wait flag given at the start. Durations are given in frames, and a
 * frame takes two updates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "script/PictureSlot.h"

namespace {

// A loaded slot at (x, y) whose sprite needs no renderer.
PictureSlot loaded(float x, float y)
{
    PictureSlot slot;
    slot.picture = new RSprite(0);
    slot.visible = 1;
    slot.x = x;
    slot.y = y;
    return slot;
}

// Updates until the waiting motion ends; the count of updates.
int updatesUntilIdle(PictureSlot& slot)
{
    // Starts at 1 because the last update, the one that returns false, counts too. The cap keeps a
    // motion that never ends from hanging the test.
    int updates = 1;
    while (slot.update() && updates < 100000)
        ++updates;
    return updates;
}

}

TEST(PictureSlot, MoveEndsExactlyOnItsTargetWhateverTheAcceleration)
{
    for (int8_t acceleration : {int8_t(0), int8_t(1), int8_t(-1)}) {
        PictureSlot slot = loaded(10.0f, 20.0f);
        slot.startMove(30, 333.0f, -77.0f, acceleration, acceleration, true);
        // Thirty frames are 60 updates. The end must be hit exactly, not merely approached,
        // whichever way the speed changes.
        EXPECT_EQ(updatesUntilIdle(slot), 60) << int(acceleration);
        EXPECT_EQ(slot.x, 333.0f);
        EXPECT_EQ(slot.y, -77.0f);
        EXPECT_EQ(slot.motionFlags, 0);
        EXPECT_EQ(slot.picture->position[0], 333.0f);
    }
}

TEST(PictureSlot, NoFramesTakeTheEndAtOnce)
{
    // Zero and negative durations must behave alike and leave no motion that the script could wait
    // on.
    for (int32_t frames : {0, -5}) {
        PictureSlot move = loaded(0.0f, 0.0f);
        move.startMove(frames, 50.0f, 60.0f, 0, 0, true);
        EXPECT_EQ(move.x, 50.0f);
        EXPECT_EQ(move.y, 60.0f);
        EXPECT_FALSE(move.update()) << frames;

        PictureSlot fade = loaded(0.0f, 0.0f);
        fade.startFade(frames, false, true);
        EXPECT_EQ(fade.alpha, 0.0f);
        EXPECT_FALSE(fade.update());
        fade.startFade(frames, true, true);
        EXPECT_EQ(fade.alpha, 1.0f);

        PictureSlot shake = loaded(5.0f, 6.0f);
        shake.isCharacter = 1;
        shake.startShake(frames, 9, 9, true);
        EXPECT_FALSE(shake.update());
        EXPECT_EQ(shake.x, 5.0f);
        EXPECT_EQ(shake.y, 6.0f);
    }
    // Frames past what the counter holds run as long as it can count.
    PictureSlot slot = loaded(0.0f, 0.0f);
    // Doubled to 80000, the duration would overflow the 16-bit counter, so it is held at 65535
    // instead of wrapping to a short move.
    slot.startMove(40000, 1.0f, 1.0f, 0, 0, true);
    EXPECT_EQ(slot.counters[1], 65535);
}

TEST(PictureSlot, FadeOutReachesZeroOnTheLastFrame)
{
    PictureSlot slot = loaded(0.0f, 0.0f);
    slot.alpha = 0.5f;
    slot.startFade(10, false, true);
    EXPECT_EQ(updatesUntilIdle(slot), 20);
    EXPECT_EQ(slot.alpha, 0.0f);
    EXPECT_EQ(slot.picture->colorMul.w, 0.0f);

    slot.startFade(10, true, false);
    // A fade-in drops the picture to transparent at the start call, before the first update.
    EXPECT_EQ(slot.alpha, 0.0f);
    EXPECT_FALSE(slot.update()) << "no wait";
    EXPECT_NEAR(slot.alpha, 1.0f / 20.0f, 1e-6f);
    // Cutting the fade freezes the alpha where it stands rather than jumping to the end.
    slot.cutMotion();
    const float kept = slot.alpha;
    slot.update();
    EXPECT_EQ(slot.alpha, kept);
}

TEST(PictureSlot, ShakesComeBackToTheirCentre)
{
    for (uint8_t character : {uint8_t(0), uint8_t(1)}) {
        PictureSlot shake = loaded(100.0f, 200.0f);
        shake.isCharacter = character;
        shake.startShake(8, 5, 5, true);
        bool moved = false;
        // Eight frames are 16 updates: 15 that still hold the script, then the one that ends the
        // shake.
        for (int i = 0; i < 15; ++i) {
            EXPECT_TRUE(shake.update());
            EXPECT_LE(std::abs(shake.x - 100.0f), 4.0f);
            moved = moved || shake.x != 100.0f;
        }
        EXPECT_FALSE(shake.update());
        EXPECT_TRUE(moved);
        EXPECT_EQ(shake.x, 100.0f);
        EXPECT_EQ(shake.y, 200.0f) << "a character loses the lift again";

        PictureSlot wave = loaded(100.0f, 200.0f);
        wave.isCharacter = character;
        wave.startWaveShake(4, 10, 10, 10, 10, false);
        wave.update();
        // The first update is 28.5 degrees into the sine, which puts the picture about 4.77 off
        // its centre with a range of 10.
        EXPECT_NEAR(wave.x, 100.0f + std::sin(28.5f * std::numbers::pi_v<float> / 180.0f) * 10.0f, 1e-3f);
        // A character is also lifted by 2 while the wave runs, and must lose that at the end.
        EXPECT_NEAR(wave.y, 200.0f + 2.0f * character + std::sin(28.5f * std::numbers::pi_v<float> / 180.0f) * 10.0f,
                    1e-3f);
        // Four frames are eight updates, one of which has been made above.
        for (int i = 0; i < 7; ++i)
            wave.update();
        EXPECT_EQ(wave.motionFlags, 0);
        EXPECT_EQ(wave.x, 100.0f);
        EXPECT_EQ(wave.y, 200.0f);
    }
}

TEST(PictureSlot, SwingTurnsUntilStopped)
{
    PictureSlot slot = loaded(30.0f, 40.0f);
    slot.startSwing(100, 20, 300.0f, 500.0f, false);
    EXPECT_EQ(slot.picture->pivot[0], 300.0f);
    for (int frame = 1; frame <= 200; ++frame) {
        EXPECT_FALSE(slot.update()) << "a swing never holds the script";
        // The speed of 100 advances the phase by 28.5 degrees an update, and 20 is the widest
        // angle in degrees, while the sprite's rotation is in radians.
        const float phase = float(frame) * 100.0f * 0.285f * std::numbers::pi_v<float> / 180.0f;
        ASSERT_NEAR(slot.picture->rotation, std::sin(phase) * 20.0f * std::numbers::pi_v<float> / 180.0f, 1e-3f);
    }
    EXPECT_NE(slot.motionFlags, 0);
    slot.stopSwing();
    // Stopping takes effect on the next update, which sets the rotation back to zero.
    slot.update();
    EXPECT_EQ(slot.picture->rotation, 0.0f);
    EXPECT_EQ(slot.x, 30.0f);
    EXPECT_EQ(slot.y, 40.0f);
    EXPECT_EQ(slot.motionFlags, 0);
}

TEST(PictureSlot, ScaledTrimmedPictureKeepsItsBottomCentre)
{
    PictureSlot slot = loaded(0.0f, 0.0f);
    slot.trimmed = 1;
    slot.width = 640;
    slot.height = 720;
    slot.trimOffset = {100, 40};
    slot.update();
    EXPECT_EQ(slot.picture->position[0], 100.0f);
    EXPECT_EQ(slot.picture->position[1], 40.0f);
    slot.scale = 0.5f;
    slot.update();
    // Halving 640 by 720 frees 320 across and 360 down. Half the width goes to the left, 100 + 160
    // = 260, and the full height goes above, 40 + 360 = 400.
    EXPECT_EQ(slot.picture->position[0], 260.0f);
    EXPECT_EQ(slot.picture->position[1], 400.0f);
    // Anchored at the top left, the scaled picture needs no shift and returns to its trim offset.
    slot.anchor = PictureSlot::kAnchorTopLeft;
    slot.update();
    EXPECT_EQ(slot.picture->position[0], 100.0f);
}
