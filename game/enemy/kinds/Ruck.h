#pragma once

#include <cstdint>

class CTovEnemy;
class CTovPlayer;

// The routines of the Ruck and the spring trap, registered by name.
namespace enemykinds {

void SetupRuck(CTovEnemy* enemy, int32_t setupArg);
void SetupSpringTrap(CTovEnemy* enemy, int32_t setupArg);
void MoveRuck(CTovEnemy* enemy);
void MoveRuckDownHook(CTovEnemy* enemy);
void MoveSpringTrap(CTovEnemy* enemy);

} // namespace enemykinds
