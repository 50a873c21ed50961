#include "game/enemy/kinds/SuzumeKoi.h"

namespace enemykinds {

void SetupSuzume(CTovEnemy*, int32_t) {}
void SetupKoi(CTovEnemy*, int32_t) {}
void MoveSuzume(CTovEnemy*) {}
void MoveKoi(CTovEnemy*) {}

} // namespace enemykinds
