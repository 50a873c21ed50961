#pragma once
// Small hit maps shared by the hit-map tests.
#include "game/play/collision/TovColQuery.h"
#include "tools/col/ColBuilder.h"

namespace qx::test {

using Col = qx::tools::ColBuilder;

// Section 0: a five-point floor block whose last point starts a square
// (the two linked), objects of kinds 3, 0 and 3. Section 1: a platform of
// surface speed 3 (1.5) with a ladder and objects of kinds 3 and 4.
inline Col twoSectionMap()
{
    Col col;
    col.bounds = {-30.0f, -10.0f, 30.0f, 20.0f};
    Col::Section ground;
    ground.shapes.push_back({{{-10, 0}, {-5, 1}, {0, 0}, {0, -2}, {-10, -2}}, 0x0000, 0xFFFFFFFFu});
    ground.shapes.push_back({{{-10, -2}, {-12, -2}, {-12, 3}, {-10, 3}}, 0x0100, 0xFFFFFFFFu});
    ground.objects.push_back({1.0f, 2.0f, {}, 3, 1});
    ground.objects.push_back({2.0f, 0.0f, {}, 0, 5});
    ground.objects.push_back({3.0f, 2.0f, {}, 3, 2});
    col.sections.push_back(ground);
    Col::Section platform;
    platform.shapes.push_back({{{3, 5}, {6, 5}, {6, 4}, {3, 4}}, 0x0300, 0xFFFFFFFFu});
    platform.lines.push_back({4.0f, 8.0f, 3.0f, 0x2000});
    platform.objects.push_back({4.0f, 5.0f, {}, 3, 7});
    platform.objects.push_back({5.0f, 5.0f, {}, 4, 7});
    platform.speeds = {0.25f, 0.0f, 1.5f};
    col.sections.push_back(platform);
    return col;
}

// The heroine's body outline.
inline TovColPolygon heroineBody()
{
    TovColPolygon p;
    p.minX = -0.3325f;
    p.minY = -0.665f;
    p.maxX = 0.3325f;
    p.maxY = 0.6175f;
    p.vertexCount = 4;
    p.vertices[0] = {-0.3325f, 0.6175f};
    p.vertices[1] = {0.3325f, 0.6175f};
    p.vertices[2] = {0.3325f, -0.665f};
    p.vertices[3] = {-0.3325f, -0.665f};
    return p;
}

} // namespace qx::test
