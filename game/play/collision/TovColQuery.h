#pragma once

#include <array>
#include <cstdint>

#include "game/play/collision/TovColRecords.h"

struct TovColShape;

// A moving outline: bounds and clockwise vertices relative to the
// reference point.
struct TovColPolygon {
    static constexpr uint16_t kMaxVertices = 8;
    struct Vertex {
        float x = 0.0f;
        float y = 0.0f;
    };

    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    uint16_t vertexCount = 0;
    std::array<Vertex, kMaxVertices> vertices{};
};

// A query, filled by the caller.
struct TovColRay {
    // Ray flags.
    static constexpr uint8_t kSkipEndPointEdges = 0x01;
    static constexpr uint8_t kFieldWalls = 0x02;
    static constexpr uint8_t kMarkedShapesOnly = 0x04;
    static constexpr uint8_t kMovingBoxes = 0x08;

    const TovColPolygon* box = nullptr;
    float startX = 0.0f;
    float startY = 0.0f;
    float endX = 0.0f;
    float endY = 0.0f;
    // When in this step (0 to 1) the motion starts.
    float startTime = 0.0f;
    const TovColShape* skipShape = nullptr;
    uint8_t flags = 0;
};

// A query's answer. fraction is along the motion: 0 to 1 for a crossing,
// negative when the motion started inside, 2 for no hit.
struct TovColHit {
    static constexpr float kNoHit = 2.0f;

    float posX = 0.0f;
    float posY = 0.0f;
    float pointX = 0.0f;
    float pointY = 0.0f;
    float normalX = 0.0f;
    float normalY = 0.0f;
    float time = 0.0f;
    float fraction = kNoHit;
    float timeClamped = 0.0f;
    uint16_t code = 0;
    TovColContact contact;
};

// The edge nearest to a point, in world coordinates; t is the foot of the
// perpendicular along it (not clamped).
struct TovColNearest {
    int32_t section = -1;
    int32_t shape = -1;
    int32_t point = -1;
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    float t = 0.0f;
};
