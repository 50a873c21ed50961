#pragma once

#include <cstdint>

class CTovEnemy;
class CTovPlayer;

// The routines of the Queen, registered by name.
namespace enemykinds {

void SetupQueen(CTovEnemy* enemy, int32_t setupArg);
void MoveQueen(CTovEnemy* enemy);
void MoveQueenDownHook(CTovEnemy* enemy);

} // namespace enemykinds
