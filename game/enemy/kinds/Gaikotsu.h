#pragma once

#include <cstdint>

class CTovEnemy;
class CTovPlayer;

// The routines of the Gaikotsu, registered by name.
namespace enemykinds {

void SetupGaikotsu(CTovEnemy* enemy, int32_t setupArg);
void MoveGaikotsu(CTovEnemy* enemy);
void MoveGaikotsuDownHook(CTovEnemy* enemy);

} // namespace enemykinds
