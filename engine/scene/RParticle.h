#pragma once

#include "engine/core/RMatrix34.h"
#include "engine/core/RVector3.h"
#include "engine/core/RVector4.h"

// One record of an emitter's particle pool.
struct RParticle {
    // Frames lived and frames to live.
    float age = 0.0f;
    float life = 0.0f;
    // World units per frame.
    RVector3 velocity;
    RVector3 position;
    // Euler angles at birth.
    RVector3 rotation;
    RVector3 size;
    RVector4 color;
    bool followEmitter = false;
    // The emitter's world position at birth.
    RVector3 birthOrigin;
    RVector3 animRotation;
    RVector3 animScale{1.0f, 1.0f, 1.0f};
    RVector4 animColor{1.0f, 1.0f, 1.0f, 1.0f};
    // u, v, width, height of the texture tile.
    RVector4 tileRect{0.0f, 0.0f, 1.0f, 1.0f};
    float morph = 0.0f;
    float cameraDistance = 0.0f;
    // This frame's draw matrix, in the emitter's scratch block.
    RMatrix34* matrix = nullptr;
    RParticle* nextFree = nullptr;
};
