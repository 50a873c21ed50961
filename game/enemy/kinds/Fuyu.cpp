/*
 * Gives the Fuyu's registered names callable routines that leave the enemy unchanged.
 */
#include "game/enemy/kinds/Fuyu.h"

namespace enemykinds {

void SetupFuyu(CTovEnemy*, int32_t) {}
void MoveFuyu(CTovEnemy*) {}
void MoveFuyuDownHook(CTovEnemy*) {}

} // namespace enemykinds
