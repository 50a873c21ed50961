#pragma once

#include <cstddef>

// What RHeap::getStats reports; all zero for a heap that keeps no books.
struct RHeapStats {
    // Every chunk of the block, the top area and its fence.
    size_t totalBytes = 0;
    size_t freeBytes = 0;
    size_t usedBytes = 0;
    float usedRatio = 0.0f;
};
