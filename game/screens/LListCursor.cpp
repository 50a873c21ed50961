/*
 * Turns one player's repeating direction keys into a new list index, keeping no state of its own,
 * so the caller stores the result.
 */
#include "game/screens/LListCursor.h"

#include <algorithm>

#include "engine/input/RInputSnapshot.h"
#include "engine/input/RInputUtil.h"

namespace listcursor {

int32_t move(int32_t player, int32_t cursor, int32_t count, int32_t page)
{
    // Adding count first avoids a negative remainder: from 0 of 5, 4 % 5 gives 4.
    if (RInputUtil::isRepeated(player, RInputButton::kUp))
        return (cursor - 1 + count) % count;
    if (RInputUtil::isRepeated(player, RInputButton::kDown))
        return (cursor + 1) % count;
    if (RInputUtil::isRepeated(player, RInputButton::kRight))
        return std::min(cursor + page, count - 1);
    if (RInputUtil::isRepeated(player, RInputButton::kLeft))
        return std::max(cursor - page, 0);
    return cursor;
}

}
