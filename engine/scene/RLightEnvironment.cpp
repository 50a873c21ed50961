/*
 * Keeps one lighting record for the process and turns Euler angles into its light direction.
 */
#include "engine/scene/RLightEnvironment.h"

#include "engine/core/RMathUtil.h"

RLightEnvironment& RLightEnvironment::getInstance()
{
    static RLightEnvironment* instance = [] {
        RLightEnvironment* made = new RLightEnvironment();
        made->reset();
        // reset() leaves secondDirection alone, so it gets its starting value here.
        made->secondDirection = made->lightDirection;
        return made;
    }();
    return *instance;
}

void RLightEnvironment::reset()
{
    for (rs_ptr<RLightNode>& light : m_lights)
        light = nullptr;
    setDirectionFromAngles(kDefaultAngles);
    lightColor = {1.0f, 1.0f, 1.0f};
}

rs_ptr<RLightNode> RLightEnvironment::getLight(int32_t index) const
{
    if (index < 0 || index >= kLightSlots)
        return nullptr;
    return m_lights[index];
}

void RLightEnvironment::setDirectionFromAngles(const RVector3& angles)
{
    // +z under Ry(y) * Rx(x) * Rz(z); the z turn leaves it in place.
    const float cx = RMathUtil::cos(angles.x);
    // The default angles, x = -0.349 and y = 0, give about (0, 0.342, 0.940), a unit vector.
    lightDirection = {cx * RMathUtil::sin(angles.y), -RMathUtil::sin(angles.x), cx * RMathUtil::cos(angles.y)};
}
