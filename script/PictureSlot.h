#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/rs_ptr.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RSprite.h"

// One story picture: its sprite, the trim information it came with, where
// and how it is drawn, and the motion that runs on it. Script frames count
// 30 per second and run as two game frames each.
class PictureSlot {
public:
    static constexpr uint16_t kMotionRunning = 0x8;
    static constexpr uint16_t kAnchorTopLeft = 1;
    static constexpr uint16_t kAnchorBottomCentre = 2;
    static constexpr float kCharacterShakeLift = 2.0f;

    enum MotionKind : uint8_t { kNone = 0, kMove = 1, kFade = 2, kShake = 3, kWaveShake = 4, kSwing = 5 };

    static constexpr int16_t kStoryScreen = 0;
    static constexpr int32_t kTopPriority = 249;
    static constexpr uint16_t kDepth = 2;

    // The picture file (found already) as slot `index`'s new sprite on the
    // story screen, with its trim information. A missing file leaves a
    // sprite without a texture, which still counts as a picture.
    void load(const std::u16string& path, int32_t index);
    // Takes the sprite off its screen and forgets the picture.
    void empty();
    // The part's file (found already) written onto the picture's texture at
    // (x, y) of the full picture, both pictures' trim offsets counted, and
    // clipped to the texture. False when nothing could be written.
    bool pastePart(const std::u16string& path, int32_t x, int32_t y);

    // Acceleration: 1 speeds up from rest, -1 slows down to rest, 0 none.
    void startMove(int32_t frames, float targetX, float targetY, int8_t accelerationX, int8_t accelerationY,
                   bool wait);
    void startFade(int32_t frames, bool fadeIn, bool wait);
    void startShake(int32_t frames, int32_t amplitudeX, int32_t amplitudeY, bool wait);
    void startWaveShake(int32_t frames, int32_t amplitudeX, int32_t amplitudeY, int32_t speedX, int32_t speedY,
                        bool wait);
    // Keeping the angle goes on from the swing's centre and phase.
    void startSwing(int32_t speed, int32_t angle, float pivotX, float pivotY, bool keepAngle);
    void stopSwing();
    // Stops a running motion where the picture is.
    void cutMotion();

    // The slot's frame: its motion's step, then the sprite as the slot
    // says. True when a waiting motion still runs.
    bool update();
    bool hasPicture() const { return picture != nullptr; }

    rs_ptr<RSprite> picture;
    uint8_t trimmed = 0;
    std::array<uint16_t, 2> originalSize{};
    std::array<uint16_t, 2> trimSize{};
    std::array<uint16_t, 2> trimOffset{};
    std::array<float, 4> sourceRect{};
    rs_ptr<RTexture> source;
    uint16_t motionFlags = 0;
    uint16_t visible = 0;
    uint16_t priority = 0;
    uint16_t anchor = kAnchorBottomCentre;
    // The middle one counts the frames left of a motion.
    std::array<uint16_t, 3> counters{};
    uint8_t motionKind = kNone;
    uint8_t motionWait = 0;
    int16_t baseX = 0;
    int16_t baseY = 0;
    int16_t ampX = 0;
    int16_t ampY = 0;
    int8_t accelX = 0;
    int8_t accelY = 0;
    float stepX = 0.0f;
    float stepY = 0.0f;
    int32_t height = 0;
    int32_t width = 0;
    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    float alpha = 1.0f;
    float alphaStep = 0.0f;
    float brightness = 1.0f;
    float brightnessStep = 0.0f;
    float scale = 1.0f;
    uint8_t isCharacter = 0;

private:
    // Game frames of the script's frames, or 0 when the end state is taken
    // at once.
    static uint16_t gameFrames(int32_t frames);
    void begin(MotionKind kind, uint16_t frames, bool wait);
    void end();
    float shakeLift() const { return isCharacter ? kCharacterShakeLift : 0.0f; }
    void stepMotion();
    void stepMove();
    void stepFade();
    void stepShake();
    void stepWaveShake();
    void stepSwing();
    void backToCentre();
    void draw();
};
