/*
 * Both NPC routines are empty, so a call leaves the enemy unchanged.
 */
#include "game/enemy/kinds/Npc.h"

namespace enemykinds {

void SetupNPC(CTovEnemy*, int32_t) {}
void MoveNPC(CTovEnemy*) {}

} // namespace enemykinds
