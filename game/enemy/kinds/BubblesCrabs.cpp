/*
 * Gives the bubble and small crab names callable routines that leave the enemy unchanged; the
 * loader also registers TouchZakoCrab for two other touch names.
 */
#include "game/enemy/kinds/BubblesCrabs.h"

namespace enemykinds {

void SetupZakoCrab(CTovEnemy*, int32_t) {}
void SetupNoraCrab(CTovEnemy*, int32_t) {}
void SetupBubble(CTovEnemy*, int32_t) {}
void MoveZakoCrab(CTovEnemy*) {}
void MoveZakoCrabDownHook(CTovEnemy*) {}
void MoveNoraCrab(CTovEnemy*) {}
void MoveNoraCrabDownHook(CTovEnemy*) {}
void MoveBubble(CTovEnemy*) {}
void MoveBubbleDownHook(CTovEnemy*) {}
void TouchZakoCrab(CTovEnemy*, CTovPlayer*, int32_t) {}

} // namespace enemykinds
