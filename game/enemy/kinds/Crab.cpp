/*
 * Gives the crab's registered names callable routines that leave the enemy unchanged.
 */
#include "game/enemy/kinds/Crab.h"

namespace enemykinds {

void SetupCrab(CTovEnemy*, int32_t) {}
void MoveCrab(CTovEnemy*) {}
void MoveCrabDownHook(CTovEnemy*) {}

} // namespace enemykinds
