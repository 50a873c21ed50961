#pragma once

#include <array>
#include <cstdint>

// One set of the SS preview: rows of the application's 2D animation and SS
// data tables, and how many animations the set holds.
struct SsPreviewDataSet {
    int32_t animeRow;
    int32_t ssRow;
    int32_t animeCount;
};

extern const std::array<SsPreviewDataSet, 40> SsPreviewDataSets;
