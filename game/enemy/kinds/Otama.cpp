/*
 * The Otama routines do nothing and leave the enemy they receive untouched.
 */
#include "game/enemy/kinds/Otama.h"

namespace enemykinds {

void SetupOtama(CTovEnemy*, int32_t) {}
void MoveOtama(CTovEnemy*) {}
void MoveOtamaDownHook(CTovEnemy*) {}
void MoveOtamaCaptured(CTovEnemy*) {}

} // namespace enemykinds
