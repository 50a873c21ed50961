#pragma once

#include <cstdint>

class CTovEnemy;
class CTovPlayer;

// The routines of the Fuyu, registered by name.
namespace enemykinds {

void SetupFuyu(CTovEnemy* enemy, int32_t setupArg);
void MoveFuyu(CTovEnemy* enemy);
void MoveFuyuDownHook(CTovEnemy* enemy);

} // namespace enemykinds
