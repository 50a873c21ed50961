/*
 * Defines the three Tanishi routines as empty bodies without effect.
 */
#include "game/enemy/kinds/Tanishi.h"

namespace enemykinds {

void SetupTanishi(CTovEnemy*, int32_t) {}
void MoveTanishi(CTovEnemy*) {}
void MoveTanishiDownHook(CTovEnemy*) {}

} // namespace enemykinds
