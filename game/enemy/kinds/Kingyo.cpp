#include "game/enemy/kinds/Kingyo.h"

namespace enemykinds {

void SetupKingyo(CTovEnemy*, int32_t) {}
void MoveKingyo(CTovEnemy*) {}
void MoveKingyoDownHook(CTovEnemy*) {}

} // namespace enemykinds
