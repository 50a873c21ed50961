#pragma once
// Field-sized hit maps for the benchmarks: shapes of 8 to 20 points spread
// over 300 x 100 units, in the given number of sections, each section a
// stretch of the field as a stage's parts are.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "tools/col/ColBuilder.h"

namespace qx::bench {

inline qx::tools::ColBuilder fieldMap(int32_t sections, int32_t shapes)
{
    using Col = qx::tools::ColBuilder;
    Col col;
    col.bounds = {0.0f, 0.0f, 300.0f, 100.0f};
    col.sections.resize(static_cast<size_t>(sections));
    std::mt19937 random(42);
    std::uniform_real_distribution<float> across(2.0f, 298.0f);
    std::uniform_real_distribution<float> up(2.0f, 98.0f);
    std::uniform_real_distribution<float> size(0.5f, 2.0f);
    for (int32_t k = 0; k < shapes; ++k) {
        Col::Shape shape;
        const int32_t count = 8 + k % 13;
        const float cx = across(random), cy = up(random), r = size(random);
        // Clockwise (y up): the angle falls from point to point.
        for (int32_t i = 0; i < count; ++i) {
            const double a = -2.0 * 3.14159265358979 * i / count;
            shape.points.push_back(
                {cx + r * static_cast<float>(std::cos(a)), cy + r * static_cast<float>(std::sin(a))});
        }
        const int32_t section =
            std::min(sections - 1, static_cast<int32_t>(cx / 300.0f * static_cast<float>(sections)));
        col.sections[static_cast<size_t>(section)].shapes.push_back(shape);
    }
    for (int32_t s = 0; s < sections; ++s)
        col.sections[static_cast<size_t>(s)].objects.push_back({150.0f, 50.0f, {}, 3, static_cast<uint16_t>(s)});
    return col;
}

} // namespace qx::bench
