/*
 * Turns yaw, pitch and distance into a camera position around the camera's own look-at point.
 * steer changes these values from the player's keys, limits the pitch and lets apply move the
 * camera by the vector from offset.
 */
#include "game/debug/LOrbitCamera.h"

#include "engine/input/RInputUtil.h"
#include "engine/scene/RCameraNode.h"
#include "game/debug/DebugInput.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

float radians(float degrees)
{
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

}

RVector3 LOrbitCamera::offset() const
{
    // With yaw 0, pitch 45 and distance 35 the offset is about (24.75, 24.75, 0).
    const float y = radians(yaw);
    const float p = radians(pitch);
    return {std::cos(y) * std::sin(p) * distance, std::cos(p) * distance, std::sin(y) * std::sin(p) * distance};
}

void LOrbitCamera::apply(RCameraNode& camera) const
{
    camera.setPosition(camera.getTargetPoint() + offset());
}

void LOrbitCamera::steer(int32_t player, float distanceStep, RCameraNode& camera)
{
    using namespace debuginput;
    bool changed = false;
    if (distanceStep != 0.0f) {
        if (RInputUtil::isRepeated(player, kFurther)) {
            distance += distanceStep;
            changed = true;
        }
        if (RInputUtil::isRepeated(player, kNearer)) {
            distance -= distanceStep;
            changed = true;
        }
    }
    struct Turn {
        uint32_t mask;
        float* value;
        float delta;
    };
    const Turn turns[] = {
        {kPitchDown, &pitch, -3.0f}, {kPitchUp, &pitch, 3.0f}, {kYawUp, &yaw, 3.0f}, {kYawDown, &yaw, -3.0f}};
    for (const Turn& turn : turns) {
        if (!RInputUtil::isHeld(player, turn.mask))
            continue;
        *turn.value += turn.delta;
        changed = true;
    }
    // At pitch 0 sin p is 0, so yaw would no longer move the camera; the lower limit keeps clear
    // of that.
    pitch = std::clamp(pitch, 5.0f, 85.0f);
    if (changed)
        apply(camera);
}
