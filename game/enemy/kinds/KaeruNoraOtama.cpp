/*
 * Gives the Kaeru and NoraOtama names callable routines, touch included, that leave the enemy and
 * the heroine unchanged.
 */
#include "game/enemy/kinds/KaeruNoraOtama.h"

namespace enemykinds {

void SetupNoraOtama(CTovEnemy*, int32_t) {}
void SetupKaeru(CTovEnemy*, int32_t) {}
void MoveNoraOtama(CTovEnemy*) {}
void MoveNoraOtamaDownHook(CTovEnemy*) {}
void MoveKaeru(CTovEnemy*) {}
void MoveKaeruDownHook(CTovEnemy*) {}
void TouchKaeru(CTovEnemy*, CTovPlayer*, int32_t) {}

} // namespace enemykinds
