#pragma once

#include <cstdint>

class CTovFieldWorld;
class CTovGimmickManager;
class CTovWater;

// What a body that can touch water carries: once a frame it finds the
// water under the body and splashes when the body crosses the surface fast
// enough. Unbound (no world) it does nothing.
struct TovWaterContact {
    static constexpr uint16_t kCoolDown = 14;

    // matrix: the body's 4x4 matrix, its translation at 12..14.
    int32_t update(float speedY, const float* matrix, int32_t splashType);

    CTovFieldWorld* world = nullptr;
    CTovGimmickManager* gimmicks = nullptr;
    // Kept when the body leaves every water box.
    CTovWater* lastWater = nullptr;
    // Body y - surface y at the last test over the water's column.
    float side = 0.0f;
    uint16_t coolDown = 0;
};
