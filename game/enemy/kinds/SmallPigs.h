#pragma once

#include <cstdint>

class CTovEnemy;
class CTovPlayer;

// The routines of the ZakoPig, the PigDonguri and the PigEye, registered by name.
namespace enemykinds {

void SetupZakoPig(CTovEnemy* enemy, int32_t setupArg);
void SetupPigDonguri(CTovEnemy* enemy, int32_t setupArg);
void SetupPigEye(CTovEnemy* enemy, int32_t setupArg);
void MoveZakoPig(CTovEnemy* enemy);
void MoveZakoPigDownHook(CTovEnemy* enemy);
void MovePigDonguri(CTovEnemy* enemy);
void MovePigEye(CTovEnemy* enemy);
void MovePigEyeHook(CTovEnemy* enemy);
void TouchZakoPig(CTovEnemy* enemy, CTovPlayer* heroine, int32_t value);
void CapturedPig(CTovEnemy* enemy, CTovPlayer* heroine, int32_t value);

} // namespace enemykinds
