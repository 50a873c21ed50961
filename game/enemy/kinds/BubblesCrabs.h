#pragma once

#include <cstdint>

class CTovEnemy;
class CTovPlayer;

// The routines of the bubbles and the small crabs, registered by name.
namespace enemykinds {

void SetupZakoCrab(CTovEnemy* enemy, int32_t setupArg);
void SetupNoraCrab(CTovEnemy* enemy, int32_t setupArg);
void SetupBubble(CTovEnemy* enemy, int32_t setupArg);
void MoveZakoCrab(CTovEnemy* enemy);
void MoveZakoCrabDownHook(CTovEnemy* enemy);
void MoveNoraCrab(CTovEnemy* enemy);
void MoveNoraCrabDownHook(CTovEnemy* enemy);
void MoveBubble(CTovEnemy* enemy);
void MoveBubbleDownHook(CTovEnemy* enemy);
void TouchZakoCrab(CTovEnemy* enemy, CTovPlayer* heroine, int32_t value);

} // namespace enemykinds
