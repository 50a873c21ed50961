#pragma once

#include <cstdint>

class CTovEnemy;
class CTovPlayer;

// The routines of the Otama, registered by name.
namespace enemykinds {

void SetupOtama(CTovEnemy* enemy, int32_t setupArg);
void MoveOtama(CTovEnemy* enemy);
void MoveOtamaDownHook(CTovEnemy* enemy);
void MoveOtamaCaptured(CTovEnemy* enemy);

} // namespace enemykinds
