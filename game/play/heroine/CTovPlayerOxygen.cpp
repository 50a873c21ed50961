/*
 * Runs near the start of each update(), before the timers count down and before she moves. It
 * drains the breath counter under water, refills it at once outside, places and sizes the gauge
 * sprites, and nudges her speed as she enters, leaves or stays in water. Once the counter is empty
 * it costs health, and only at zero health does it raise the reaction that starts her death.
 */
#include <algorithm>
#include <cmath>

#include "engine/render/RGraphicContext.h"
#include "engine/scene/RSprite.h"
#include "game/app/LGameData.h"
#include "game/play/CTovFieldWorld.h"
#include "game/play/GameCamera.h"
#include "game/play/heroine/CTovPlayer.h"

namespace {

constexpr int32_t kFullOxygen = 1200;
constexpr float kGaugeWidth = 128.0f;
constexpr float kWaterTopSpeed = 0.08f;

} // namespace

void CTovPlayer::updateOxygen()
{
    if (oxygenFrame && oxygenFill) {
        oxygenFrame->setVisible(underWater);
        oxygenFill->setVisible(underWater);
        RGraphicContext* context = RGraphicContext::instance();
        GameCamera* camera = world ? world->camera() : nullptr;
        if (underWater && context && camera) {
            const RVector3 at = context->projectToScreen(camera->node(), RVector3(x, y + 1.25f, 0.0f));
            oxygenFrame->setPositionXY(at.x - 32.0f, at.y);
            oxygenFill->setPositionXY(at.x - 32.0f, at.y);
        }
    }
    if (underWater) {
        // While timers[4] runs, a unit goes only on even walkFrames, so a full 1200 lasts about
        // 2400 walking steps instead of 1200.
        if (!timers[4] || walkFrames % 2 == 0)
            --oxygen;
        if (oxygen < 1) {
            oxygen = 0;
            const LGameData* data = LGameData::instance();
            if (data && data->gauges[0] > 0.0f && !(state & kDying))
                reduceHp(20.0f);
            if (data && data->gauges[0] <= 0.0f)
                setReaction(0x2004);
        }
    } else {
        oxygen = kFullOxygen;
    }
    // The fill is cropped, not scaled: 600 of 1200 shows 64 of the 128 units.
    if (oxygenFill)
        oxygenFill->setSourceRect(0.0f, 16.0f, float(oxygen) / kFullOxygen * kGaugeWidth, 16.0f);
    if (underWater && !timers[5])
        speedY += 0.003f;
    if (underWater && !underWaterBefore)
        speedY += 0.015f;
    else if (!underWater && underWaterBefore)
        speedY -= 0.015f;
    // Excess sideways speed wears off by 0.0006 a step instead of being cut; the clamp stops it at
    // the limit, so 0.0803 becomes 0.08.
    if (std::fabs(speedX) > kWaterTopSpeed)
        speedX = speedX > 0.0f ? std::max(kWaterTopSpeed, speedX - 0.0006f) : std::min(-kWaterTopSpeed, speedX + 0.0006f);
}
