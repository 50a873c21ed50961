#pragma once
// Small pieces the creature-kind tests build their fields and kinds from.

#include <cstdint>
#include <vector>

#include "game/play/collision/TovColQuery.h"
#include "tools/col/ColBuilder.h"

namespace kindtest {

// A square outline of the half size about the body's point.
inline TovColPolygon squareOutline(float half)
{
    TovColPolygon outline;
    outline.minX = outline.minY = -half;
    outline.maxX = outline.maxY = half;
    outline.vertexCount = 4;
    outline.vertices = {{{-half, half}, {half, half}, {half, -half}, {-half, -half}}};
    return outline;
}

// A box outline of the half width and height standing on the body's point.
inline TovColPolygon standingOutline(float halfWidth, float height)
{
    TovColPolygon outline;
    outline.minX = -halfWidth;
    outline.minY = 0.0f;
    outline.maxX = halfWidth;
    outline.maxY = height;
    outline.vertexCount = 4;
    outline.vertices = {{{-halfWidth, height}, {halfWidth, height}, {halfWidth, 0.0f}, {-halfWidth, 0.0f}}};
    return outline;
}

// A hit map from x -100 to 100 over the bottom with one block from x -5 to 5
// whose top is floorY, and the section's object records.
inline std::vector<uint8_t> fieldMap(float bottom, float floorY,
                                     const std::vector<qx::tools::ColBuilder::Object>& objects = {})
{
    qx::tools::ColBuilder col;
    col.bounds = {-100.0f, bottom, 100.0f, 100.0f};
    qx::tools::ColBuilder::Section section;
    section.shapes.push_back(
        {{{-5.0f, floorY}, {5.0f, floorY}, {5.0f, floorY - 5.0f}, {-5.0f, floorY - 5.0f}}, 0, 0xFFFFFFFFu});
    section.objects = objects;
    col.sections.push_back(section);
    return col.write();
}

} // namespace kindtest
