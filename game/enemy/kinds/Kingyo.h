#pragma once

#include <cstdint>

class CTovEnemy;
class CTovPlayer;
struct TovEnemyMoveResult;

// The routines of the Kingyo, registered by name, and the steps other kinds
// share with it.
namespace enemykinds {

void SetupKingyo(CTovEnemy* enemy, int32_t setupArg);
void MoveKingyo(CTovEnemy* enemy);
void MoveKingyoDownHook(CTovEnemy* enemy);

void KingyoGroundStep(CTovEnemy* enemy, const TovEnemyMoveResult& contact);
int32_t KingyoChargeGroundStep(CTovEnemy* enemy, const TovEnemyMoveResult& contact);
void KingyoAlert(CTovEnemy* enemy, int32_t frames);
bool KingyoIsAlerted(const CTovEnemy* enemy);
// The walk-speed factor; the clip speed that goes with it to animSpeedOut.
float KingyoSpeedFactor(const CTovEnemy* enemy, float* animSpeedOut);

} // namespace enemykinds
