#pragma once

#include <cstdint>

class CTovEnemy;
class CTovPlayer;

// The routines of the Suzume and the Koi, registered by name.
namespace enemykinds {

void SetupSuzume(CTovEnemy* enemy, int32_t setupArg);
void SetupKoi(CTovEnemy* enemy, int32_t setupArg);
void MoveSuzume(CTovEnemy* enemy);
void MoveKoi(CTovEnemy* enemy);

} // namespace enemykinds
