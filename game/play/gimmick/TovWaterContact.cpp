/*
 * Notices a body crossing a water surface when its height above that surface changes sign, and
 * answers with a ripple and a sound. The last water found is remembered, so a body that rises out
 * of the box is still measured against its surface.
 */
#include "game/play/gimmick/TovWaterContact.h"

#include <algorithm>
#include <cmath>

#include "game/play/CTovFieldWorld.h"
#include "game/play/gimmick/CTovGimmickManager.h"
#include "game/play/gimmick/CTovWater.h"

namespace {

constexpr int32_t kSplashSe = 13;
constexpr float kSplashSpeed = 0.04f;

} // namespace

int32_t TovWaterContact::update(float speedY, const float* matrix, int32_t splashType)
{
    if (coolDown > 0)
        --coolDown;
    if (!world || !gimmicks)
        return 0;
    const float x = matrix[12], y = matrix[13], z = matrix[14];
    if (CTovWater* found = gimmicks->findWaterAt(x, y))
        lastWater = found;
    CTovWater* water = lastWater;
    // Only the horizontal distance counts here, since a body above the surface is outside the box.
    if (!water || std::fabs(x - water->box.centreX) > water->box.halfWidth)
        return 0;
    const float surface = water->surfaceY();
    const float newSide = y - surface;
    const float speed = std::fabs(speedY);
    int32_t splashed = 0;
    if ((newSide >= 0.0f) != (side >= 0.0f) && coolDown == 0 && speed >= kSplashSpeed) {
        CTovWater::startRipple(water, speedY, x, surface, z, splashType);
        // The next 13 updates cannot splash, so a body bobbing at the surface does not repeat the
        // sound.
        coolDown = kCoolDown;
        // q grows from 0 at speed 0.04 to 1 at 0.10: speed 0.07 gives about 0.5, and so 0.75 and
        // 1.3 in the call below.
        const float q = std::min(1.0f, (speed - kSplashSpeed) * 16.666666f);
        world->requestSe(x, surface, kSplashSe, 0.5f + 0.5f * q, 1.6f - 0.6f * q, 0);
        splashed = 1;
    }
    // Stored even when no splash came, so a crossing that was too slow is not made up for later.
    side = newSide;
    return splashed;
}
