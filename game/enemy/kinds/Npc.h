#pragma once

#include <cstdint>

class CTovEnemy;
class CTovPlayer;

// The routines of the NPC, registered by name.
namespace enemykinds {

void SetupNPC(CTovEnemy* enemy, int32_t setupArg);
void MoveNPC(CTovEnemy* enemy);

} // namespace enemykinds
