#pragma once

#include <cstdint>

class CTovEnemy;
class CTovPlayer;

// The routines of the Grumbo and its bubbles, registered by name.
namespace enemykinds {

void SetupGrumbo(CTovEnemy* enemy, int32_t setupArg);
void SetupGrumboBubble(CTovEnemy* enemy, int32_t setupArg);
void MoveGrumbo(CTovEnemy* enemy);
void MoveGrumboDownHook(CTovEnemy* enemy);
void MoveGrumboBubble(CTovEnemy* enemy);
void MoveGrumboBubbleDownHook(CTovEnemy* enemy);

} // namespace enemykinds
