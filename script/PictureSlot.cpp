/*
 * Runs one story picture: the start methods set up a motion, update() advances it by one game
 * frame, and draw() copies position, alpha, brightness and scale to the sprite. One motion runs at
 * a time, so starting another replaces it. The motions share their fields, whose meaning changes
 * with motionKind: stepX is an acceleration in a move but an alpha step in a fade, and vx is a
 * velocity or a phase in degrees. The middle counter must stay above zero while a motion runs,
 * since update() drops the flags once all counters are zero.
 */
#include "script/PictureSlot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/RRandomUtil.h"
#include "engine/fs/RResourceUtil.h"
#include "engine/render/RImageUtil.h"
#include "engine/render/RPixelFormat.h"
#include "script/TatPictureFiles.h"

namespace {

constexpr int32_t kMotionCounter = 1;
constexpr float kWaveDegreesPerSpeed = 2.85f;
constexpr float kSwingDegreesPerSpeed = 0.285f;

float radians(float degrees)
{
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

// Clamped first, since converting a float outside the integer's range is undefined; the cast then
// drops the fraction, so 12.7 becomes 12.
int16_t toS16(float value)
{
    return int16_t(std::clamp(value, float(std::numeric_limits<int16_t>::min()),
                              float(std::numeric_limits<int16_t>::max())));
}

}

void PictureSlot::load(const std::u16string& path, int32_t index)
{
    empty();
    source = RResourceUtil::loadTexture(RResourceUtil::kSpecPrefix, path);
    priority = uint16_t(kTopPriority - index);
    const int16_t textureWidth = source ? int16_t(source->imageWidth()) : 0;
    const int16_t textureHeight = source ? int16_t(source->imageHeight()) : 0;
    picture = RSprite::createOnScreen(kStoryScreen, 0, priority, source, 0, 0, 0, 0, textureWidth, textureHeight, 1.0f,
                                      1, kDepth, RVector4{1.0f, 1.0f, 1.0f, 1.0f});
    sourceRect = {0.0f, 0.0f, float(textureWidth), float(textureHeight)};
    isCharacter = path.find(u"/adv/chara/") != std::u16string::npos;
    tatpicture::TrimInfo trim;
    trimmed = tatpicture::readTrimInfo(path, trim);
    originalSize = trim.originalSize;
    trimSize = trim.trimSize;
    trimOffset = trim.trimOffset;
    // The full picture's size, even when the texture holds only a trimmed region, so scaling in
    // draw() works from the untrimmed bounds.
    width = trimmed ? originalSize[0] : textureWidth;
    height = trimmed ? originalSize[1] : textureHeight;
    anchor = kAnchorBottomCentre;
    brightness = 1.0f;
    x = y = vx = vy = 0.0f;
    alpha = 1.0f;
    motionFlags = 0;
    visible = 1;
    scale = 1.0f;
    counters = {};
}

void PictureSlot::empty()
{
    if (picture)
        picture->setScreen(nullptr);
    picture = nullptr;
    source = nullptr;
    trimmed = 0;
    motionFlags = 0;
    visible = 0;
    counters = {};
    brightness = 0.0f;
}

bool PictureSlot::pastePart(const std::u16string& path, int32_t x, int32_t y)
{
    const rs_ptr<RTexture> part = RResourceUtil::loadTexture(RResourceUtil::kSpecPrefix, path);
    if (!source || !part)
        return false;
    // Full-picture coordinates become texture coordinates: x = 100, with a part trimmed by 20 and
    // a picture trimmed by 50, lands at 100 + 20 - 50 = 70.
    tatpicture::TrimInfo partTrim;
    if (tatpicture::readTrimInfo(path, partTrim)) {
        x += partTrim.trimOffset[0];
        y += partTrim.trimOffset[1];
    }
    if (trimmed) {
        x -= trimOffset[0];
        y -= trimOffset[1];
    }
    // Copied through an image of the part's own size: writeImage clips it to the texture.
    const int32_t width = part->imageWidth();
    const int32_t height = part->imageHeight();
    RImageDesc pixels;
    const rs_ptr<RMemBlock> block = RImageUtil::allocImage(RPixelFormat::RGBA8888, width, height, -1, pixels);
    return block && part->readImage(pixels, 0, 0, width, height) && source->writeImage(x, y, pixels, width, height);
}

uint16_t PictureSlot::gameFrames(int32_t frames)
{
    // No frames would divide by zero: the motion's end is taken at once.
    if (frames <= 0)
        return 0;
    // 15 script frames give 30. The 64-bit product can't overflow before it is capped at 65535.
    return uint16_t(std::min<int64_t>(int64_t(frames) * 2, std::numeric_limits<uint16_t>::max()));
}

// `frames` must not be zero: the counting step methods decrement before they test, and an unsigned
// 0 would wrap to 65535.
void PictureSlot::begin(MotionKind kind, uint16_t frames, bool wait)
{
    motionFlags |= kMotionRunning;
    counters[kMotionCounter] = frames;
    motionKind = kind;
    motionWait = wait;
}

void PictureSlot::end()
{
    motionFlags &= uint16_t(~kMotionRunning);
    counters[kMotionCounter] = 0;
    motionKind = kNone;
    motionWait = 0;
}

void PictureSlot::cutMotion()
{
    end();
    motionFlags = 0;
}

void PictureSlot::startMove(int32_t frames, float targetX, float targetY, int8_t accelerationX,
                            int8_t accelerationY, bool wait)
{
    baseX = toS16(targetX);
    baseY = toS16(targetY);
    const uint16_t n = gameFrames(frames);
    if (n == 0) {
        x = baseX;
        y = baseY;
        end();
        return;
    }
    // For a distance of 60 in 30 game frames, v0 is 2 and step is 2/15. From rest the velocity
    // climbs by step towards 4; slowing down, it falls from 4 + 1/15. stepMove() changes the
    // velocity before it moves, and the extra half step makes up for that, so the falling
    // velocities still add up to 60. n is at least 2 here, so n / 2 is never zero.
    const auto start = [n](float distance, int8_t acceleration, float& velocity, float& step) {
        const float v0 = distance / float(n);
        step = v0 / float(n / 2);
        velocity = acceleration > 0 ? 0.0f : acceleration < 0 ? 2.0f * v0 + step / 2.0f : v0;
    };
    start(float(baseX) - x, accelerationX, vx, stepX);
    start(float(baseY) - y, accelerationY, vy, stepY);
    accelX = accelerationX;
    accelY = accelerationY;
    begin(kMove, n, wait);
}

void PictureSlot::startFade(int32_t frames, bool fadeIn, bool wait)
{
    const uint16_t n = gameFrames(frames);
    if (n == 0) {
        alpha = fadeIn ? 1.0f : 0.0f;
        cutMotion();
        return;
    }
    if (fadeIn)
        alpha = 0.0f;
    // The change of alpha per game frame. A fade out starts from the present alpha: 0.5 over 30
    // game frames loses 1/60 each.
    stepX = fadeIn ? 1.0f / float(n) : -alpha / float(n);
    // The target: 1 for a fade in, else 0.
    stepY = fadeIn ? 1.0f : 0.0f;
    motionFlags = 0;
    begin(kFade, n, wait);
}

void PictureSlot::startShake(int32_t frames, int32_t amplitudeX, int32_t amplitudeY, bool wait)
{
    baseX = toS16(x);
    // backToCentre() takes the lift off again, so a character at y = 100 shakes around 102 and
    // ends at 100.
    baseY = toS16(y + shakeLift());
    ampX = toS16(float(amplitudeX - 1));
    ampY = toS16(float(amplitudeY - 1));
    const uint16_t n = gameFrames(frames);
    if (n == 0) {
        backToCentre();
        end();
        return;
    }
    begin(kShake, n, wait);
}

void PictureSlot::startWaveShake(int32_t frames, int32_t amplitudeX, int32_t amplitudeY, int32_t speedX,
                                 int32_t speedY, bool wait)
{
    baseX = toS16(x);
    baseY = toS16(y + shakeLift());
    ampX = toS16(float(amplitudeX));
    ampY = toS16(float(amplitudeY));
    accelX = int8_t(std::clamp(speedX, -128, 127));
    accelY = int8_t(std::clamp(speedY, -128, 127));
    vx = vy = 0.0f;
    const uint16_t n = gameFrames(frames);
    if (n == 0) {
        backToCentre();
        end();
        return;
    }
    begin(kWaveShake, n, wait);
}

void PictureSlot::startSwing(int32_t speed, int32_t angle, float pivotX, float pivotY, bool keepAngle)
{
    // The base is where stopSwing() puts the picture back. After an earlier swing x and y hold the
    // pivot, so taking the base again would lose that place.
    if (!keepAngle) {
        baseX = toS16(x);
        baseY = toS16(y);
        vx = 0.0f;
    }
    x = pivotX;
    y = pivotY;
    if (picture) {
        picture->pivot[0] = pivotX;
        picture->pivot[1] = pivotY;
    }
    ampX = toS16(float(speed));
    ampY = toS16(float(angle));
    // stepSwing() never counts down; the 1 only keeps update() from clearing the flags. The swing
    // lasts until it is stopped, cut or replaced, or the picture is emptied, and never counts as
    // busy.
    begin(kSwing, 1, false);
}

void PictureSlot::stopSwing()
{
    x = baseX;
    y = baseY;
    if (picture)
        picture->rotation = 0.0f;
    end();
}

void PictureSlot::backToCentre()
{
    x = baseX;
    y = float(baseY) - shakeLift();
}

bool PictureSlot::update()
{
    if (!picture)
        return false;
    if (motionFlags & kMotionRunning)
        stepMotion();
    // Read after the step, so the frame that ends a motion already reports not busy. Hidden
    // pictures step too, so a wait on one still ends.
    const bool busy = (motionFlags & kMotionRunning) && motionWait;
    if (motionFlags != 0 && counters == std::array<uint16_t, 3>{})
        motionFlags = 0;
    if (visible)
        draw();
    return busy;
}

void PictureSlot::stepMotion()
{
    switch (motionKind) {
    case kMove:
        stepMove();
        break;
    case kFade:
        stepFade();
        break;
    case kShake:
        stepShake();
        break;
    case kWaveShake:
        stepWaveShake();
        break;
    case kSwing:
        stepSwing();
        break;
    default:
        end();
        break;
    }
}

void PictureSlot::stepMove()
{
    // The last frame takes the target itself, which absorbs the rounding errors of the steps
    // before.
    if (--counters[kMotionCounter] == 0) {
        x = baseX;
        y = baseY;
        end();
        return;
    }
    vx += float(accelX) * stepX;
    vy += float(accelY) * stepY;
    x += vx;
    y += vy;
}

void PictureSlot::stepFade()
{
    if (--counters[kMotionCounter] == 0) {
        alpha = stepY;
        end();
        return;
    }
    alpha = std::clamp(alpha + stepX, 0.0f, 1.0f);
}

void PictureSlot::stepShake()
{
    const uint16_t before = counters[kMotionCounter]--;
    if (counters[kMotionCounter] == 0) {
        backToCentre();
        end();
        return;
    }
    // A new offset is drawn only on even counts, so each one holds for two game frames.
    if (before % 2 != 0)
        return;
    if (ampX != 0)
        x = float(baseX + RRandomUtil::range(-ampX, ampX));
    if (ampY != 0)
        y = float(baseY + RRandomUtil::range(-ampY, ampY));
}

void PictureSlot::stepWaveShake()
{
    if (--counters[kMotionCounter] == 0) {
        backToCentre();
        end();
        return;
    }
    if (accelX != 0) {
        // Speed 10 advances the phase by 28.5 degrees per game frame, about 12.6 frames for a
        // whole wave.
        vx += float(accelX) * kWaveDegreesPerSpeed;
        x = float(baseX) + std::sin(radians(vx)) * float(ampX);
    }
    if (accelY != 0) {
        vy += float(accelY) * kWaveDegreesPerSpeed;
        y = float(baseY) + std::sin(radians(vy)) * float(ampY);
    }
}

void PictureSlot::stepSwing()
{
    // Speed 10 advances the phase by 2.85 degrees, about 126 game frames for a whole swing; ampY
    // is the widest angle in degrees.
    vx += float(ampX) * kSwingDegreesPerSpeed;
    if (picture)
        picture->rotation = radians(std::sin(radians(vx)) * float(ampY));
}

void PictureSlot::draw()
{
    const float b = std::clamp(brightness, 0.0f, 1.0f);
    picture->setColor(b, b, b, std::clamp(alpha, 0.0f, 1.0f));
    float drawX = x;
    float drawY = y;
    // Keeps the bottom centre in place: a 400 by 600 picture at scale 0.5 moves right by 200 - 100
    // = 100 and down by 600 - 300 = 300.
    if (scale != 1.0f && anchor != kAnchorTopLeft) {
        drawX += float(width) / 2.0f - float(width) * scale / 2.0f;
        drawY += float(height) - float(height) * scale;
    }
    if (trimmed) {
        drawX += float(trimOffset[0]);
        drawY += float(trimOffset[1]);
    }
    picture->setPositionXY(drawX, drawY);
    picture->setScaleXY(scale, scale);
}
