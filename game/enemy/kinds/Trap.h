#pragma once

#include <cstdint>

class CTovEnemy;
class CTovPlayer;

// The routines of the trap, registered by name.
namespace enemykinds {

void SetupTrap(CTovEnemy* enemy, int32_t setupArg);
void MoveTrap(CTovEnemy* enemy);
void MoveTrapDownHook(CTovEnemy* enemy);
void TouchTrap(CTovEnemy* enemy, CTovPlayer* heroine, int32_t value);

} // namespace enemykinds
