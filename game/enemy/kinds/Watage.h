#pragma once

#include <cstdint>

class CTovEnemy;
class CTovPlayer;

// The routines of the Watage, registered by name.
namespace enemykinds {

void SetupWatage(CTovEnemy* enemy, int32_t setupArg);
void MoveWatage(CTovEnemy* enemy);
void MoveWatageDownHook(CTovEnemy* enemy);

} // namespace enemykinds
