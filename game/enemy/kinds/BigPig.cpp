/*
 * Gives the BigPig's registered names callable routines that leave the enemy unchanged.
 */
#include "game/enemy/kinds/BigPig.h"

namespace enemykinds {

void SetupBigPig(CTovEnemy*, int32_t) {}
void MoveBigPig(CTovEnemy*) {}
void MoveBigPigDownHook(CTovEnemy*) {}

} // namespace enemykinds
