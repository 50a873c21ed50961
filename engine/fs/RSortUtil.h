#pragma once

#include <cstddef>
#include <cstdint>

// A stable bottom-up merge sort over raw elements of one byte size, for
// callers that sort records with a comparison function.
class RSortUtil {
public:
    // > 0 when the first element goes after the second.
    using Compare = int32_t (*)(const void* a, const void* b);

    // scratch must hold count elements; equal elements keep their order.
    static void mergeSort(size_t count, size_t elementSize, Compare compare, void* array, void* scratch);
};
