#pragma once

#include <cstdint>

class CTovEnemy;
class CTovPlayer;

// The routines of the bat, registered by name.
namespace enemykinds {

void SetupBat(CTovEnemy* enemy, int32_t setupArg);
void MoveBat(CTovEnemy* enemy);
void MoveBatDownHook(CTovEnemy* enemy);

} // namespace enemykinds
