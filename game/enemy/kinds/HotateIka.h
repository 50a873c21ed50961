#pragma once

#include <cstdint>

class CTovEnemy;
class CTovPlayer;

// The routines of the Hotate and the Ika, registered by name.
namespace enemykinds {

void SetupHotate(CTovEnemy* enemy, int32_t setupArg);
void SetupIka(CTovEnemy* enemy, int32_t setupArg);
void MoveHotate(CTovEnemy* enemy);
void MoveHotateDownHook(CTovEnemy* enemy);
void MoveIka(CTovEnemy* enemy);
void MoveIkaDownHook(CTovEnemy* enemy);

} // namespace enemykinds
