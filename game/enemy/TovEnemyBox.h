#pragma once

// A box of the enemy code: centre and half sizes.
struct TovEnemyBox {
    float x = 0.0f;
    float y = 0.0f;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
};
