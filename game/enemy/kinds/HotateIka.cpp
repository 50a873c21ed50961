/*
 * Gives the Hotate and Ika names callable routines that leave the enemy unchanged.
 */
#include "game/enemy/kinds/HotateIka.h"

namespace enemykinds {

void SetupHotate(CTovEnemy*, int32_t) {}
void SetupIka(CTovEnemy*, int32_t) {}
void MoveHotate(CTovEnemy*) {}
void MoveHotateDownHook(CTovEnemy*) {}
void MoveIka(CTovEnemy*) {}
void MoveIkaDownHook(CTovEnemy*) {}

} // namespace enemykinds
