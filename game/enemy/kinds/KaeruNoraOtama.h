#pragma once

#include <cstdint>

class CTovEnemy;
class CTovPlayer;

// The routines of the Kaeru and the NoraOtama, registered by name.
namespace enemykinds {

void SetupNoraOtama(CTovEnemy* enemy, int32_t setupArg);
void SetupKaeru(CTovEnemy* enemy, int32_t setupArg);
void MoveNoraOtama(CTovEnemy* enemy);
void MoveNoraOtamaDownHook(CTovEnemy* enemy);
void MoveKaeru(CTovEnemy* enemy);
void MoveKaeruDownHook(CTovEnemy* enemy);
void TouchKaeru(CTovEnemy* enemy, CTovPlayer* heroine, int32_t value);

} // namespace enemykinds
