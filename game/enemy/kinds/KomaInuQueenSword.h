#pragma once

#include <cstdint>

class CTovEnemy;
class CTovPlayer;

// The routines of the KomaInu and the Queen's sword, registered by name.
namespace enemykinds {

void SetupQueenSword(CTovEnemy* enemy, int32_t setupArg);
void SetupKomaInu(CTovEnemy* enemy, int32_t setupArg);
void MoveQueenSword(CTovEnemy* enemy);
void MoveKomaInu(CTovEnemy* enemy);
void MoveKomaInuDownHook(CTovEnemy* enemy);

} // namespace enemykinds
