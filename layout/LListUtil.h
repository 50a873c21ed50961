#pragma once

#include <cstdint>

namespace LListUtil {
// The top row that keeps the cursor inside a window of `visible` rows over
// `total` rows; `previous` is the last cursor row, -1 for none.
int32_t calcScrollTop(int32_t cursor, int32_t top, int32_t visible, int32_t total, int32_t previous);
} // namespace LListUtil
