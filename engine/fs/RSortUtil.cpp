/*
 * Sorts by merging runs of 1, 2, 4 and so on elements, swapping the roles of the caller's array
 * and scratch after each pass.
 */
#include "engine/fs/RSortUtil.h"

#include <algorithm>
#include <cstring>

void RSortUtil::mergeSort(size_t count, size_t elementSize, Compare compare, void* array, void* scratch)
{
    if (count < 2)
        return;
    auto* source = static_cast<uint8_t*>(array);
    auto* target = static_cast<uint8_t*>(scratch);
    for (size_t width = 1; width < count; width *= 2) {
        for (size_t start = 0; start < count; start += 2 * width) {
            size_t left = start;
            // Both bounds are clamped to count, so a run without a partner is simply copied
            // across.
            const size_t middle = std::min(start + width, count);
            size_t right = middle;
            const size_t end = std::min(start + 2 * width, count);
            uint8_t* out = target + start * elementSize;
            while (left < middle || right < end) {
                // The right element wins only on a strict > 0; a tie takes the left one, which
                // keeps the sort stable.
                const bool takeRight = left == middle
                    || (right < end && compare(source + left * elementSize, source + right * elementSize) > 0);
                const size_t index = takeRight ? right++ : left++;
                std::memcpy(out, source + index * elementSize, elementSize);
                out += elementSize;
            }
        }
        std::swap(source, target);
    }
    // Five elements need three passes, at widths 1, 2 and 4, so the result ends in scratch and is
    // copied back.
    if (source != array)
        std::memcpy(array, source, count * elementSize);
}
