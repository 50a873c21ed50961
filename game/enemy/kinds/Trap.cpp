/*
 * Defines the four trap routines as empty bodies that change nothing.
 */
#include "game/enemy/kinds/Trap.h"

namespace enemykinds {

void SetupTrap(CTovEnemy*, int32_t) {}
void MoveTrap(CTovEnemy*) {}
void MoveTrapDownHook(CTovEnemy*) {}
void TouchTrap(CTovEnemy*, CTovPlayer*, int32_t) {}

} // namespace enemykinds
