#pragma once

#include "engine/core/rs_ptr.h"
#include "layout/LTextLayer.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The rows of the developer menus: font-1 text, the selected row 40 units
// further left in light green with its "> " marker, the others white without.
namespace debugmenu {
std::vector<rs_ptr<LTextLayer>> makeRows(int32_t count);
void drawRow(LTextLayer& text, std::u16string_view label, bool selected, float x, float y);
// Row r of a menu list: the selected row at x 80, y 60 r + 80.
void drawListRow(LTextLayer& text, std::u16string_view label, bool selected, int32_t row);
// Up and Down by accelerated repeat, wrapping between the first and last row.
int32_t moveWrapped(int32_t player, int32_t cursor, int32_t count);
}
