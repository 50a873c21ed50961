#pragma once

#include <array>
#include <cstdint>

class CTovEnemy;

// The hit map's records as the map holds them once decoded from the file.

// A point of an outline with its links to the shape before and after it in
// the chain; a link the section cannot hold is stored as -1. Plain data,
// left unset until the file's point is decoded into it.
struct TovColPoint {
    float x;
    float y;
    int16_t nextShape;
    uint16_t nextPoint;
    int16_t prevShape;
    uint16_t prevPoint;
};

// A vertical ladder line from (x, topY - length) to (x, topY).
struct TovColLine {
    float x = 0.0f;
    float topY = 0.0f;
    float length = 0.0f;
    uint16_t code = 0;
    uint16_t reserved = 0;
};

// A placement record. Writable: gimmicks change their records in play.
struct TovColObject {
    float x = 0.0f;
    float y = 0.0f;
    // +8..+24 of the record, read by the kind's consumer.
    std::array<float, 5> floats{};
    uint16_t kind = 0;
    uint16_t param = 0;
};

// A creature standing solid for the moving-box sweeps.
struct TovColDynamicBox {
    float x = 0.0f;
    float y = 0.0f;
    float halfHeight = 0.0f;
    float halfWidth = 0.0f;
    CTovEnemy* owner = nullptr;
};

// Where a contact lies: a point (or edge) of a shape of a section.
struct TovColContact {
    uint16_t section = 0;
    uint16_t reserved = 0;
    int16_t shape = -1;
    uint16_t point = 0;
};

// The scan position of CTovFieldCol::nextObject; callers start at {0, 0}.
struct TovColObjectCursor {
    uint32_t section = 0;
    uint32_t index = 0;
};

// Descriptor 0's walls, floor and ceiling.
struct TovColFieldBounds {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
};
