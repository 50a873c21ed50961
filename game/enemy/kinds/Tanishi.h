#pragma once

#include <cstdint>

class CTovEnemy;
class CTovPlayer;

// The routines of the Tanishi, registered by name.
namespace enemykinds {

void SetupTanishi(CTovEnemy* enemy, int32_t setupArg);
void MoveTanishi(CTovEnemy* enemy);
void MoveTanishiDownHook(CTovEnemy* enemy);

} // namespace enemykinds
