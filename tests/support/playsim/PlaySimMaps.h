#pragma once

#include "tools/col/ColBuilder.h"

namespace qx::test::playsim {

using qx::tools::ColBuilder;

inline ColBuilder::Shape block(float x0, float y0, float x1, float y1, uint16_t code = 0)
{
    return {{{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}}, code, 0xFFFFFFFFu};
}

// A floor from x -20 to 20 with its top at y 0 and the start of entry 0
// (facing right) above its middle.
inline ColBuilder floorField()
{
    ColBuilder col;
    col.bounds = {-50.0f, -50.0f, 50.0f, 50.0f};
    ColBuilder::Section ground;
    ground.shapes.push_back(block(-20.0f, -1.0f, 20.0f, 0.0f));
    ground.objects.push_back({0.0f, 0.0f, {}, 2, 0});
    col.sections.push_back(ground);
    return col;
}

}
