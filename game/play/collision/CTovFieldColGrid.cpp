// The sections' shape strips, built once the file is decoded.
#include <algorithm>
#include <cmath>
#include <new>

#include "game/play/collision/CTovFieldCol.h"

namespace {

// Sections of fewer shapes are scanned: the strips would not pay.
constexpr uint32_t kMinShapes = 8;
// Also the size of the fill array in buildGrids, so a grid must not have more strips than this.
constexpr uint32_t kMaxStrips = 64;

// A NaN, an infinite side or a reversed box would spoil the merged bounds and strip numbers; one
// such shape makes the whole section go without a grid.
bool boxUsable(const TovColShape& shape)
{
    return std::isfinite(shape.minX) && std::isfinite(shape.maxX) && std::isfinite(shape.minY) &&
           std::isfinite(shape.maxY) && shape.minX <= shape.maxX && shape.minY <= shape.maxY;
}

// The bounds and strips of a section; false when it has no usable bounds
// (and is scanned).
bool planGrid(const TovColSectionDesc& desc, TovColShapeGrid& grid)
{
    if (desc.shapeCount == 0)
        return false;
    float shapeWidths = 0.0f;
    for (uint32_t j = 0; j < desc.shapeCount; ++j) {
        const TovColShape& shape = desc.shapes[j];
        if (!boxUsable(shape))
            return false;
        shapeWidths += shape.maxX - shape.minX;
        grid.minX = j == 0 ? shape.minX : std::min(grid.minX, shape.minX);
        grid.minY = j == 0 ? shape.minY : std::min(grid.minY, shape.minY);
        grid.maxX = j == 0 ? shape.maxX : std::max(grid.maxX, shape.maxX);
        grid.maxY = j == 0 ? shape.maxY : std::max(grid.maxY, shape.maxY);
    }
    const float width = grid.maxX - grid.minX;
    // Finite sides can still lie so far apart that their difference overflows to infinity.
    if (!std::isfinite(width) || !std::isfinite(grid.maxY - grid.minY))
        return false;
    // Set before the shape count is looked at: a small section keeps its bounds but has stripCount
    // 0.
    grid.hasBounds = true;
    if (desc.shapeCount < kMinShapes)
        return true;
    // Strips about as wide as a shape: narrower ones would list most shapes
    // several times over.
    const float shapeWidth = shapeWidths / static_cast<float>(desc.shapeCount);
    const float strips = shapeWidth > 0.0f ? width / shapeWidth : static_cast<float>(kMaxStrips);
    // At least 4 here, since smaller sections have returned, so the clamp below has a valid range.
    const uint32_t most = std::min<uint32_t>(kMaxStrips, desc.shapeCount / 2);
    // Limited while still a float, because converting a value too large for uint32_t is undefined.
    // For example, 20 shapes averaging 5 wide over a width of 60 want 12 strips and get 10, half
    // the shape count.
    const uint32_t wanted = static_cast<uint32_t>(std::min(strips, static_cast<float>(kMaxStrips)));
    grid.stripCount = width > 0.0f ? std::clamp<uint32_t>(wanted, 1, most) : 1;
    grid.stripsPerUnit = width > 0.0f ? static_cast<float>(grid.stripCount) / width : 0.0f;
    return true;
}

} // namespace

// Plans each grid and adds up the storage, then fills two arrays shared by the sections. It needs
// m_descs and m_descCount from decode. Only a failed allocation gives false; a section without
// usable bounds simply has no grid.
bool CTovFieldCol::buildGrids()
{
    size_t starts = 0;
    size_t entries = 0;
    for (uint32_t s = 0; s < m_descCount; ++s) {
        TovColSectionDesc& desc = m_descs[s];
        desc.grid = TovColShapeGrid();
        if (!planGrid(desc, desc.grid)) {
            // planGrid may have written part of the bounds before giving up, so they are cleared.
            desc.grid = TovColShapeGrid();
            continue;
        }
        if (desc.grid.stripCount == 0)
            continue;
        // One more than the strips: strip k lists the shapes from starts[k] up to starts[k + 1],
        // and the last entry closes the last strip.
        starts += desc.grid.stripCount + 1;
        // A shape is listed in each strip it spans. This sum must use the same stripOf calls as
        // the fill below, or the lists would not fit the array.
        for (uint32_t j = 0; j < desc.shapeCount; ++j)
            entries += desc.grid.stripOf(desc.shapes[j].maxX) - desc.grid.stripOf(desc.shapes[j].minX) + 1;
    }
    m_gridStarts.reset(new (std::nothrow) uint32_t[starts ? starts : 1]);
    m_gridShapes.reset(new (std::nothrow) uint16_t[entries ? entries : 1]);
    if (!m_gridStarts || !m_gridShapes)
        return false;
    uint32_t* start = m_gridStarts.get();
    uint16_t* listed = m_gridShapes.get();
    for (uint32_t s = 0; s < m_descCount; ++s) {
        TovColShapeGrid& grid = m_descs[s].grid;
        if (grid.stripCount == 0)
            continue;
        const TovColSectionDesc& desc = m_descs[s];
        // Counted, then filled strip by strip in shape order.
        std::fill(start, start + grid.stripCount + 1, 0u);
        for (uint32_t j = 0; j < desc.shapeCount; ++j) {
            const uint32_t last = grid.stripOf(desc.shapes[j].maxX);
            for (uint32_t k = grid.stripOf(desc.shapes[j].minX); k <= last; ++k)
                ++start[k + 1];
        }
        // Turns the counts into start positions: strips of 2, 1 and 3 shapes are counted as 0, 2,
        // 1, 3 and become 0, 2, 3, 6.
        for (uint32_t k = 0; k < grid.stripCount; ++k)
            start[k + 1] += start[k];
        uint32_t fill[kMaxStrips];
        // Filling advances a copy, because the starts themselves must stay for lookups.
        std::copy(start, start + grid.stripCount, fill);
        for (uint32_t j = 0; j < desc.shapeCount; ++j) {
            const uint32_t last = grid.stripOf(desc.shapes[j].maxX);
            for (uint32_t k = grid.stripOf(desc.shapes[j].minX); k <= last; ++k)
                listed[fill[k]++] = static_cast<uint16_t>(j);
        }
        grid.starts = start;
        grid.shapes = listed;
        // Has to happen before start moves on, since it reads this section's total.
        listed += start[grid.stripCount];
        start += grid.stripCount + 1;
    }
    return true;
}
