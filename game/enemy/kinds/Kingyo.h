#pragma once

#include <cstdint>

class CTovEnemy;
class CTovPlayer;

// The routines of the Kingyo, registered by name.
namespace enemykinds {

void SetupKingyo(CTovEnemy* enemy, int32_t setupArg);
void MoveKingyo(CTovEnemy* enemy);
void MoveKingyoDownHook(CTovEnemy* enemy);

} // namespace enemykinds
