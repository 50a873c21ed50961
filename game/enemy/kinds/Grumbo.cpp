/*
 * Gives the Grumbo and its bubbles callable routines that leave the enemy unchanged.
 */
#include "game/enemy/kinds/Grumbo.h"

namespace enemykinds {

void SetupGrumbo(CTovEnemy*, int32_t) {}
void SetupGrumboBubble(CTovEnemy*, int32_t) {}
void MoveGrumbo(CTovEnemy*) {}
void MoveGrumboDownHook(CTovEnemy*) {}
void MoveGrumboBubble(CTovEnemy*) {}
void MoveGrumboBubbleDownHook(CTovEnemy*) {}

} // namespace enemykinds
