#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

namespace RMergeSort {

// Bottom-up merge sort: runs of width 1, 2, 4, ... merged back and forth
// between the two halves of a scratch array of 2 x count entries, whose
// first half holds the input. Pairs already in order are copied whole, as
// last frame's order mostly holds. Returns the half that holds the result.
template <class Entry, class Less>
Entry* sort(Entry* scratch, uint32_t count, Less less)
{
    Entry* from = scratch;
    Entry* to = scratch + count;
    for (uint32_t width = 1; width < count; width *= 2) {
        for (uint32_t lo = 0; lo < count; lo += 2 * width) {
            const uint32_t mid = std::min(lo + width, count);
            const uint32_t hi = std::min(lo + 2 * width, count);
            if (mid == hi || !less(from[mid], from[mid - 1])) {
                std::copy(from + lo, from + hi, to + lo);
                continue;
            }
            uint32_t left = lo;
            uint32_t right = mid;
            uint32_t out = lo;
            while (left < mid && right < hi)
                to[out++] = less(from[right], from[left]) ? from[right++] : from[left++];
            while (left < mid)
                to[out++] = from[left++];
            while (right < hi)
                to[out++] = from[right++];
        }
        std::swap(from, to);
    }
    return from;
}

} // namespace RMergeSort
