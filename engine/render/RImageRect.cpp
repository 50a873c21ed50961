/*
 * Clips one rectangle to another; the strict comparisons make rectangles that merely touch along
 * an edge count as empty.
 */
#include "engine/render/RImageRect.h"

#include <algorithm>

bool RImageRect::intersect(const RImageRect& other)
{
    x0 = std::max(x0, other.x0);
    y0 = std::max(y0, other.y0);
    x1 = std::min(x1, other.x1);
    y1 = std::min(y1, other.y1);
    if (x1 > x0 && y1 > y0)
        return true;
    x0 = y0 = x1 = y1 = 0;
    return false;
}
