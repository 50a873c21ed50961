#pragma once

#include <array>
#include <cstdint>

#include "engine/core/RVector3.h"
#include "game/play/line/CTovRope.h"

// The rope drawn as a strip: two vertices across each point (the last one
// at the rope's end point, the rod tip) and their texture rows. Quad k
// joins the pairs of points k and k + 1.
struct TovRopeStrip {
    static constexpr uint32_t kMaxQuads = 20;
    static constexpr float kWidth = 0.08f;
    static constexpr float kMinWidth = 0.02f;

    // Fewer than two points give no quads.
    void build(const CTovRope& rope);

    uint32_t quadCount = 0;
    float width = kWidth;
    // Per point: the vertex right of the line (toward the heroine), the one
    // left of it, and the texture row.
    std::array<RVector3, CTovRope::kMaxPoints> minus{};
    std::array<RVector3, CTovRope::kMaxPoints> plus{};
    std::array<float, CTovRope::kMaxPoints> v{};
};
