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
