/*
 * Takes one step off the hunger gauge or, when that is already empty, off the HP gauge, and spawns
 * one effect at the moment hunger runs out.
 */
#include "game/play/HudGaugeDrain.h"

#include <algorithm>

#include "engine/core/RVector3.h"
#include "game/app/LGameData.h"
#include "game/play/CTovEffectManager.h"
#include "game/play/heroine/CTovPlayer.h"

namespace {

constexpr float kHungerDrain = 0.2f;
constexpr float kHpDrain = 1.0f;
constexpr int32_t kHungryEffect = 29;

}

namespace GamePlay {

void drainStatusGauges(LGameData& data, CTovEffectManager& effects, const CTovPlayer& heroine)
{
    float& hp = data.gauges[0];
    float& hunger = data.gauges[1];
    if (hunger > 0.0f) {
        hunger = std::max(hunger - kHungerDrain, 0.0f);
        if (hunger == 0.0f)
            effects.spawn(kHungryEffect, RVector3{heroine.x, heroine.y, 0.0f},
                          heroine.state & CTovPlayer::kFacingLeft, 1.0f);
    } else if (hp > 1.0f) {
        // Hunger alone never empties HP: 1.5 falls to 0.5, and from 1 down nothing more is taken.
        hp = std::max(hp - kHpDrain, 0.0f);
    }
}

}
