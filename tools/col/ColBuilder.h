#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qx::tools {

// Writes hit-map files: sections of clockwise shapes with edge masks, ladder
// lines and object records, descriptor 0's field bounds and the surface
// speeds. Where a shape's last point meets another shape's first point in
// the same section the two are linked, so walkers can follow the floor.
struct ColBuilder {
    struct Point {
        float x = 0.0f;
        float y = 0.0f;
    };
    struct Shape {
        std::vector<Point> points;
        uint16_t code = 0;
        // Bit j (mod 32) set: edge j is solid.
        uint32_t edgeMask = 0xFFFFFFFFu;
    };
    struct Line {
        float x = 0.0f;
        float topY = 0.0f;
        float length = 0.0f;
        uint16_t code = 0;
    };
    struct Object {
        float x = 0.0f;
        float y = 0.0f;
        // The floats at +8..+24, read by the kind's consumer.
        std::array<float, 5> floats{};
        uint16_t kind = 0;
        uint16_t param = 0;
    };
    struct Section {
        std::vector<Shape> shapes;
        std::vector<Line> lines;
        std::vector<Object> objects;
        // Run-time surface speeds 1 to 7; the file holds them doubled.
        std::array<float, 7> speeds{};
    };
    struct Bounds {
        float left = 0.0f;
        float bottom = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
    };

    // Faults written on request into section 0 (its first shape and point,
    // so it needs a shape for those) for the reader's tests and fuzz seeds.
    enum class Damage {
        None,
        Truncated,          // the last byte cut off
        SectionCountPastEnd,
        ShapeTablePastEnd,
        ShapePastEnd,       // the first shape's table entry
        PointCountPastEnd,
        AreaPastEnd,
        LineCountPastEnd,
        ObjectCountPastEnd,
        LinkToMissingShape, // point 0's next and previous shapes
        LinkToMissingPoint, // point 0's next and previous points
        LinkRing,           // point 0 linked to itself both ways
        LinkCycle,          // point 0 of shapes 0 and 1 linked to each other
    };

    std::vector<Section> sections;
    Bounds bounds;

    std::vector<uint8_t> write(Damage damage = Damage::None) const;
    // What the file cannot say right, one message each: counter-clockwise
    // outlines, shapes of fewer than two points, and a shape ending where a
    // shape of another section starts (links never cross sections).
    std::vector<std::string> check() const;
};

} // namespace qx::tools
