#pragma once

#include <cstdint>

class CTovEnemy;
class CTovPlayer;

// The routines of the Fugu and its bullet, registered by name.
namespace enemykinds {

void SetupFuguBullet(CTovEnemy* enemy, int32_t setupArg);
void SetupFugu(CTovEnemy* enemy, int32_t setupArg);
void MoveFuguBullet(CTovEnemy* enemy);
void MoveFuguBulletDownHook(CTovEnemy* enemy);
void MoveFugu(CTovEnemy* enemy);
void MoveFuguDownHook(CTovEnemy* enemy);
void TouchFuguBullet(CTovEnemy* enemy, CTovPlayer* heroine, int32_t value);

} // namespace enemykinds
