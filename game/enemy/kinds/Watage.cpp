/*
 * Defines the three Watage routines as empty bodies without effect.
 */
#include "game/enemy/kinds/Watage.h"

namespace enemykinds {

void SetupWatage(CTovEnemy*, int32_t) {}
void MoveWatage(CTovEnemy*) {}
void MoveWatageDownHook(CTovEnemy*) {}

} // namespace enemykinds
