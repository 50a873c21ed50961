/*
 * Gives the three small kinds their set-up, move, touch and capture routines with empty bodies, so
 * a call leaves both enemy and player unchanged.
 */
#include "game/enemy/kinds/SmallPigs.h"

namespace enemykinds {

void SetupZakoPig(CTovEnemy*, int32_t) {}
void SetupPigDonguri(CTovEnemy*, int32_t) {}
void SetupPigEye(CTovEnemy*, int32_t) {}
void MoveZakoPig(CTovEnemy*) {}
void MoveZakoPigDownHook(CTovEnemy*) {}
void MovePigDonguri(CTovEnemy*) {}
void MovePigEye(CTovEnemy*) {}
void MovePigEyeHook(CTovEnemy*) {}
void TouchZakoPig(CTovEnemy*, CTovPlayer*, int32_t) {}
void CapturedPig(CTovEnemy*, CTovPlayer*, int32_t) {}

} // namespace enemykinds
