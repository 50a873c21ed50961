#pragma once

#include <cstdint>

class CTovEnemy;
class CTovPlayer;

// The routines of the crab boss, registered by name.
namespace enemykinds {

void SetupCrab(CTovEnemy* enemy, int32_t setupArg);
void MoveCrab(CTovEnemy* enemy);
void MoveCrabDownHook(CTovEnemy* enemy);

} // namespace enemykinds
