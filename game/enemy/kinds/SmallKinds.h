#pragma once

#include <cstdint>

class CTovEnemy;
class CTovPlayer;

// The routines of the bullet, the Donguri and the hint, registered by name.
namespace enemykinds {

void SetupDonguri(CTovEnemy* enemy, int32_t setupArg);
void SetupHint(CTovEnemy* enemy, int32_t setupArg);
void SetupBullet(CTovEnemy* enemy, int32_t setupArg);
void MoveDonguri(CTovEnemy* enemy);
void MoveDonguriDownHook(CTovEnemy* enemy);
void MoveHint(CTovEnemy* enemy);
void MoveBullet(CTovEnemy* enemy);
void MoveBulletDownHook(CTovEnemy* enemy);
void TouchDonguri(CTovEnemy* enemy, CTovPlayer* heroine, int32_t value);

} // namespace enemykinds
