/*
 * Gives the bat's registered names callable routines that leave the enemy unchanged.
 */
#include "game/enemy/kinds/Bat.h"

namespace enemykinds {

void SetupBat(CTovEnemy*, int32_t) {}
void MoveBat(CTovEnemy*) {}
void MoveBatDownHook(CTovEnemy*) {}

} // namespace enemykinds
