/*
 * Gives the KomaInu and sword routines empty bodies, so calling one changes nothing.
 */
#include "game/enemy/kinds/KomaInuQueenSword.h"

namespace enemykinds {

void SetupQueenSword(CTovEnemy*, int32_t) {}
void SetupKomaInu(CTovEnemy*, int32_t) {}
void MoveQueenSword(CTovEnemy*) {}
void MoveKomaInu(CTovEnemy*) {}
void MoveKomaInuDownHook(CTovEnemy*) {}

} // namespace enemykinds
