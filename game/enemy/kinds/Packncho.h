#pragma once

#include <cstdint>

class CTovEnemy;
class CTovPlayer;

// The routines of the Packncho, registered by name.
namespace enemykinds {

void SetupPackncho(CTovEnemy* enemy, int32_t setupArg);
void MovePackncho(CTovEnemy* enemy);
void MovePacknchoDownHook(CTovEnemy* enemy);
void TouchPackncho(CTovEnemy* enemy, CTovPlayer* heroine, int32_t value);

} // namespace enemykinds
