#pragma once

#include <cstdint>

#include "game/play/collision/TovColRecords.h"

// One point of the rope: where it is, where it was after the last step, the
// length to the next point and the corner it wraps (shape -1 for the two
// ends and free points).
struct TovRopePoint {
    // The line turns left (counter-clockwise) at this corner.
    static constexpr uint32_t kLeftTurn = 0x01;

    float x = 0.0f;
    float y = 0.0f;
    float prevX = 0.0f;
    float prevY = 0.0f;
    float length = 0.0f;
    uint32_t side = 0;
    TovColContact contact;
};

// What the rope's pull does to a position: x, y moved along the end
// segment's direction by the pull, from x0, y0.
struct TovRopePull {
    float x = 0.0f;
    float y = 0.0f;
    float x0 = 0.0f;
    float y0 = 0.0f;
    float directionX = 0.0f;
    float directionY = 0.0f;
    float strength = 0.0f;
};

// The two ends a rope step fastens to: the lure's tail and the heroine.
struct TovRopeEnds {
    float tailX = 0.0f;
    float tailY = 0.0f;
    float lureZ = 0.0f;
    float heroineX = 0.0f;
    float heroineY = 0.0f;
};
