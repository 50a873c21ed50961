#pragma once

#include <cstdint>

class CTovEnemy;
class CTovPlayer;

// The routines a kind record names. Move routines take the enemy alone;
// set-up routines also take the set-up argument of the enemy's init; the
// touch and capture callbacks take the heroine (touch) or a value (capture).
using TovEnemyProc = void (*)(CTovEnemy* enemy);
using TovEnemySetupProc = void (*)(CTovEnemy* enemy, int32_t setupArg);
using TovEnemyCallback = void (*)(CTovEnemy* enemy, CTovPlayer* heroine, int32_t value);

// The ten routines a kind names, in the table's order.
struct TovEnemyRoutines {
    TovEnemySetupProc procSetup = nullptr;
    TovEnemyProc procMove = nullptr;
    TovEnemyProc procMoveDown = nullptr;
    TovEnemyProc procMoveHook = nullptr;
    TovEnemyProc procMoveCaptured = nullptr;
    TovEnemyProc cbHookLure = nullptr;
    TovEnemyProc cbReleaseLure = nullptr;
    TovEnemyCallback cbCaptured = nullptr;
    TovEnemyCallback cbTouched = nullptr;
    TovEnemyProc cbPreRendGeo = nullptr;
};
