#pragma once

#include <cstdint>

// A section's shapes by vertical strips of its extent, so that a query visits
// only the shapes of the strips its box spans. Each strip lists its shapes in
// shape order, and the visit merges the strips in that order, so the shapes
// are met exactly as a scan of all of them would meet them (ties included);
// the scan's box test still decides. A section with few shapes, or with a
// shape box that is not finite, has no strips and is scanned; without such
// a box the section's bounds rule out whole queries.
struct TovColShapeGrid {
    static constexpr uint32_t kMaxMergedStrips = 8;

    bool hasBounds = false;
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    float stripsPerUnit = 0.0f;
    uint32_t stripCount = 0;
    // Strip k lists shapes[starts[k]] .. shapes[starts[k + 1] - 1].
    const uint32_t* starts = nullptr;
    const uint16_t* shapes = nullptr;

    uint32_t stripOf(float x) const
    {
        const float at = (x - minX) * stripsPerUnit;
        if (!(at > 0.0f))
            return 0;
        return at >= static_cast<float>(stripCount) ? stripCount - 1 : static_cast<uint32_t>(at);
    }

    // Calls visit(j) for every shape j that a full scan would have to test
    // against the box, in ascending order; shapes whose boxes the strips
    // rule out may be left out.
    // Whether no shape box of the section can meet the box (borders meet).
    bool misses(float x0, float y0, float x1, float y1) const
    {
        return hasBounds && (minX > x1 || maxX < x0 || minY > y1 || maxY < y0);
    }

    template <typename Visit>
    void forEachShape(uint32_t shapeCount, float x0, float y0, float x1, float y1, Visit&& visit) const
    {
        if (misses(x0, y0, x1, y1))
            return;
        const bool finite = x0 - x0 == 0.0f && x1 - x1 == 0.0f && y0 - y0 == 0.0f && y1 - y1 == 0.0f;
        if (stripCount == 0 || !finite) {
            for (uint32_t j = 0; j < shapeCount; ++j)
                visit(j);
            return;
        }
        const uint32_t first = stripOf(x0);
        const uint32_t last = stripOf(x1);
        if (last - first >= kMaxMergedStrips) {
            for (uint32_t j = 0; j < shapeCount; ++j)
                visit(j);
            return;
        }
        uint32_t cursor[kMaxMergedStrips];
        const uint32_t strips = last - first + 1;
        for (uint32_t k = 0; k < strips; ++k)
            cursor[k] = starts[first + k];
        while (true) {
            uint32_t lowest = UINT32_MAX;
            for (uint32_t k = 0; k < strips; ++k) {
                if (cursor[k] < starts[first + k + 1] && shapes[cursor[k]] < lowest)
                    lowest = shapes[cursor[k]];
            }
            if (lowest == UINT32_MAX)
                return;
            for (uint32_t k = 0; k < strips; ++k) {
                if (cursor[k] < starts[first + k + 1] && shapes[cursor[k]] == lowest)
                    ++cursor[k];
            }
            visit(lowest);
        }
    }
};
