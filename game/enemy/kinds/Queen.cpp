/*
 * The Queen's setup and both move routines return without touching the enemy.
 */
#include "game/enemy/kinds/Queen.h"

namespace enemykinds {

void SetupQueen(CTovEnemy*, int32_t) {}
void MoveQueen(CTovEnemy*) {}
void MoveQueenDownHook(CTovEnemy*) {}

} // namespace enemykinds
