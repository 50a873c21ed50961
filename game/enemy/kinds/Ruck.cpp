/*
 * Setup and movement of the Ruck and the spring trap do nothing here.
 */
#include "game/enemy/kinds/Ruck.h"

namespace enemykinds {

void SetupRuck(CTovEnemy*, int32_t) {}
void SetupSpringTrap(CTovEnemy*, int32_t) {}
void MoveRuck(CTovEnemy*) {}
void MoveRuckDownHook(CTovEnemy*) {}
void MoveSpringTrap(CTovEnemy*) {}

} // namespace enemykinds
