#pragma once

#include <cstdint>

class CTovEnemy;
class CTovPlayer;

// The routines of the GreenMonster and the DevilController, registered by name.
namespace enemykinds {

void SetupGreenMonster(CTovEnemy* enemy, int32_t setupArg);
void SetupDevilController(CTovEnemy* enemy, int32_t setupArg);
void MoveGreenMonster(CTovEnemy* enemy);
void MoveGreenMonsterDownHook(CTovEnemy* enemy);
void MoveDevilController(CTovEnemy* enemy);

} // namespace enemykinds
