/*
 * Gives the Fugu and its bullet callable routines, touch included, that leave the enemy and the
 * heroine unchanged.
 */
#include "game/enemy/kinds/Fugu.h"

namespace enemykinds {

void SetupFuguBullet(CTovEnemy*, int32_t) {}
void SetupFugu(CTovEnemy*, int32_t) {}
void MoveFuguBullet(CTovEnemy*) {}
void MoveFuguBulletDownHook(CTovEnemy*) {}
void MoveFugu(CTovEnemy*) {}
void MoveFuguDownHook(CTovEnemy*) {}
void TouchFuguBullet(CTovEnemy*, CTovPlayer*, int32_t) {}

} // namespace enemykinds
