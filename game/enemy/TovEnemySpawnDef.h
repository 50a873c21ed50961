#pragma once

#include <string>

// Where a spawner releases a child: offsets from the spawner (x toward its
// facing) or, when the spawner's model has it, the named bone.
struct TovEnemySpawnDef {
    float xOffset = 0.0f;
    float yOffset = 0.0f;
    std::u16string bone;
};
