/*
 * Reaches the points of an outline by an index that may run past either end.
 */
#include "game/play/collision/TovColShape.h"

TovColPoint* TovColShape::getPointWrapped(const TovColShape* shape, int32_t index)
{
    if (!shape)
        return nullptr;
    const int32_t count = shape->pointCount;
    // The remainder keeps the index's sign: with 4 points, -1 gives -1, and adding 4 makes it
    // point 3.
    const int32_t wrapped = index % count;
    return shape->points + (wrapped < 0 ? wrapped + count : wrapped);
}
