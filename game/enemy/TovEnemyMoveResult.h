#pragma once

#include <cstdint>

#include "game/play/collision/TovColRecords.h"

// Where a collide-and-slide move ended and what it touched; the ground
// contact and its penetration are set only when it found ground.
struct TovEnemyMoveResult {
    // flags bits.
    static constexpr uint16_t kGround = 0x0001;
    static constexpr uint16_t kCeiling = 0x0002;
    static constexpr uint16_t kWallRight = 0x0004;
    static constexpr uint16_t kWallLeft = 0x0008;
    static constexpr uint16_t kRefused = 0x0030;

    float x = 0.0f;
    float y = 0.0f;
    uint16_t flags = 0;
    TovColContact contact;
    float penetration = 0.0f;
};
