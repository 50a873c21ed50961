/*
 * Setup, movement and touch do nothing here; enemy and heroine stay as passed.
 */
#include "game/enemy/kinds/Packncho.h"

namespace enemykinds {

void SetupPackncho(CTovEnemy*, int32_t) {}
void MovePackncho(CTovEnemy*) {}
void MovePacknchoDownHook(CTovEnemy*) {}
void TouchPackncho(CTovEnemy*, CTovPlayer*, int32_t) {}

} // namespace enemykinds
