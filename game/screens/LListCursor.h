#pragma once

#include <cstdint>

// The cursor of a scrolling list: Up and Down wrap around, Right and Left
// move a page and stop at the ends; the first key that repeats wins.
namespace listcursor {

// The moved cursor over `count` entries (at least one).
int32_t move(int32_t player, int32_t cursor, int32_t count, int32_t page);

}
