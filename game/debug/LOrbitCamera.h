#pragma once

#include "engine/core/RVector3.h"

#include <cstdint>

class RCameraNode;

// A camera circling its look-at point: yaw around the vertical, pitch
// measured from the vertical, both in degrees, at a distance.
struct LOrbitCamera {
    float yaw = 0.0f;
    float pitch = 45.0f;
    float distance = 35.0f;

    // (cos y sin p d, cos p d, sin y sin p d).
    RVector3 offset() const;
    // Places the camera at its look-at point plus the offset.
    void apply(RCameraNode& camera) const;
    // The player's distance keys (on key repeat, by distanceStep; none for
    // 0) and held turning keys; pitch stays within 5..85. Re-applies the
    // orbit after a change.
    void steer(int32_t player, float distanceStep, RCameraNode& camera);
};
