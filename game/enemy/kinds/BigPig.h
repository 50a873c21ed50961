#pragma once

#include <cstdint>

class CTovEnemy;
class CTovPlayer;

// The routines of the BigPig, registered by name.
namespace enemykinds {

void SetupBigPig(CTovEnemy* enemy, int32_t setupArg);
void MoveBigPig(CTovEnemy* enemy);
void MoveBigPigDownHook(CTovEnemy* enemy);

} // namespace enemykinds
