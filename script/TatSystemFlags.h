#pragma once

#include <cstdint>
#include <string_view>

// The system flag a script names: the first row whose name ends with the
// text (row 2 also answers to its older name), or -1; an empty text names
// no flag.
int32_t findSystemFlag(std::u16string_view text);
