/*
 * Gives the Gaikotsu's registered names callable routines that leave the enemy unchanged.
 */
#include "game/enemy/kinds/Gaikotsu.h"

namespace enemykinds {

void SetupGaikotsu(CTovEnemy*, int32_t) {}
void MoveGaikotsu(CTovEnemy*) {}
void MoveGaikotsuDownHook(CTovEnemy*) {}

} // namespace enemykinds
