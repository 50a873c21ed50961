#include "game/enemy/kinds/SmallKinds.h"

namespace enemykinds {

void SetupDonguri(CTovEnemy*, int32_t) {}
void SetupHint(CTovEnemy*, int32_t) {}
void SetupBullet(CTovEnemy*, int32_t) {}
void MoveDonguri(CTovEnemy*) {}
void MoveDonguriDownHook(CTovEnemy*) {}
void MoveHint(CTovEnemy*) {}
void MoveBullet(CTovEnemy*) {}
void MoveBulletDownHook(CTovEnemy*) {}
void TouchDonguri(CTovEnemy*, CTovPlayer*, int32_t) {}

} // namespace enemykinds
