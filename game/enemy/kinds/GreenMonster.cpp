/*
 * Gives the GreenMonster and DevilController names callable routines that leave the enemy
 * unchanged.
 */
#include "game/enemy/kinds/GreenMonster.h"

namespace enemykinds {

void SetupGreenMonster(CTovEnemy*, int32_t) {}
void SetupDevilController(CTovEnemy*, int32_t) {}
void MoveGreenMonster(CTovEnemy*) {}
void MoveGreenMonsterDownHook(CTovEnemy*) {}
void MoveDevilController(CTovEnemy*) {}

} // namespace enemykinds
