/*
 * Scrolls a list window by one row when the cursor steps over its edge and by whole windows when
 * it jumps, then clamps to the list.
 */
#include "layout/LListUtil.h"

#include <algorithm>
#include <cstdlib>

int32_t LListUtil::calcScrollTop(int32_t cursor, int32_t top, int32_t visible, int32_t total, int32_t previous)
{
    // A window of no rows would never reach the cursor.
    const int64_t v = std::max(visible, 1);
    const int64_t c = cursor;
    int64_t t = top;
    const bool byOneRow = previous >= 0 ? std::llabs(c - previous) == 1 : (c == t + v || c == t - 1);
    if (byOneRow) {
        if (c < t)
            t = c;
        else if (c >= t + v)
            t = c - v + 1;
    } else {
        // Cursor 12, top 0 and 5 visible rows go to 5, then 10; with 13 rows in total the clamp
        // below gives 8.
        while (c < t)
            t -= v;
        while (t + v <= c)
            t += v;
    }
    t = std::min<int64_t>(t, int64_t{total} - v);
    return static_cast<int32_t>(std::max<int64_t>(t, 0));
}
