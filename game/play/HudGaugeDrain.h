#pragma once

class CTovEffectManager;
class CTovPlayer;
class LGameData;

namespace GamePlay {

// The hunger gauge falls every step; once it is empty the HP gauge falls
// instead, and the step it empties the heroine shows she is hungry.
void drainStatusGauges(LGameData& data, CTovEffectManager& effects, const CTovPlayer& heroine);

}
