/*
 * Turns the rope's points into a ribbon: positions first, then a unit direction per segment, then
 * a pair of vertices across each point. The segment directions must all exist before the pairs are
 * made, because an inner point needs the segments on both sides of it.
 */
#include "game/play/line/TovRopeStrip.h"

#include <algorithm>

#include "game/play/collision/TovColVec.h"

namespace {

// A line stretched far past its length gets thinner.
float widthOf(const CTovRope& rope)
{
    // Thinning starts 4 units short of the natural length, where 0.4 / 5 still equals kWidth, so
    // the width does not jump. At the natural length it is 0.4 / 9, about 0.044; from 11 over, the
    // minimum holds.
    const float over = rope.stretched - rope.natural;
    if (over < -4.0f)
        return TovRopeStrip::kWidth;
    return std::max(TovRopeStrip::kMinWidth, TovRopeStrip::kWidth * 5.0f / (over + 9.0f));
}

} // namespace

void TovRopeStrip::build(const CTovRope& rope)
{
    quadCount = 0;
    const uint32_t n = rope.count;
    if (n < 2)
        return;
    std::array<TovColVec, CTovRope::kMaxPoints> at{};
    for (uint32_t i = 0; i + 1 < n; ++i)
        at[i] = {rope.points[i].x, rope.points[i].y};
    at[n - 1] = {rope.endX, rope.endY};
    std::array<TovColVec, CTovRope::kMaxPoints> direction{};
    for (uint32_t i = 0; i + 1 < n; ++i)
        direction[i] = (at[i + 1] - at[i]).unit();

    width = widthOf(rope);
    const float texScale = rope.stretched > 0.0f ? rope.natural / rope.stretched : 1.0f;
    float running = 0.0f;
    for (uint32_t i = 0; i < n; ++i) {
        TovColVec across;
        float stretch = 1.0f;
        if (i == 0) {
            across = direction[0].outward();
        } else if (i + 1 == n) {
            across = direction[n - 2].outward();
        } else {
            const TovColVec bisector = (direction[i - 1] + direction[i]).unit();
            across = bisector.outward();
            // The cosine of half the turn. Stretching by its inverse keeps the strip's width
            // through the corner: a 90 degree turn gives 1 / 0.707, about 1.41. Turns sharper than
            // 120 degrees stop at 2, so the corner cannot spike.
            const float along = bisector.dot(direction[i]);
            stretch = along >= 0.5f ? 1.0f / along : 2.0f;
        }
        if (i > 0)
            running += (at[i] - at[i - 1]).length();
        const TovColVec offset = across * (stretch * width);
        float z = 0.0f;
        if (i + 1 == n)
            z = rope.endZ;
        else if (i + 2 == n)
            z = rope.lureZ;
        minus[i] = {at[i].x - offset.x, at[i].y - offset.y, z};
        plus[i] = {at[i].x + offset.x, at[i].y + offset.y, z};
        // Scaled so that the texture stretches with the rope: natural 6, stretched 8 and 4 units
        // run give 0.5 * 4 * 0.75 = 1.5.
        v[i] = 0.5f * running * texScale;
    }
    quadCount = n - 1;
}
