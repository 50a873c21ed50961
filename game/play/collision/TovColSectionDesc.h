#pragma once

#include <array>
#include <cstdint>

#include "game/play/collision/TovColRecords.h"
#include "game/play/collision/TovColShapeGrid.h"

struct TovColShape;

// A section of the file: its shapes, ladder lines and object records (in
// the map's own arrays), the field bounds (read from descriptor 0 only) and
// the surface speeds as stored (twice their run-time value).
struct TovColSectionDesc {
    uint32_t shapeTableOffset = 0;
    uint32_t areaOffset = 0;
    uint16_t shapeCount = 0;
    uint16_t lineCount = 0;
    uint16_t objectCount = 0;
    // All the section's shapes' points: the most jumps a walk along its
    // links can make without meeting a point twice.
    uint32_t pointCount = 0;
    TovColFieldBounds bounds;
    std::array<float, 7> storedSpeeds{};
    TovColShape* shapes = nullptr;
    TovColLine* lines = nullptr;
    TovColObject* objects = nullptr;
    TovColShapeGrid grid;
};
