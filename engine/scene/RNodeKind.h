#pragma once

#include <cstdint>

// The node-kind byte of every node; down-casts and the world's tree-change
// notice go by it.
enum class RNodeKind : uint8_t {
    kBoneModelPass = 0,
    kNull = 1,
    kMesh = 2,
    kModel = 3,
    kBoneModel = 4,
    kParticleEmitter = 5,
    kCamera = 6,
    kLight = 7,
    kScene = 8,
    kWorld = 9,
    kRenderTarget = 10,
};
