#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The named script values: their names and the values every boot gives
// them; the row is the value's index.
struct TatNamedValueRow {
    const char16_t* name;
    int32_t initial;
};

namespace tatnamedvalues {
inline constexpr int32_t kCount = 77;
inline constexpr int32_t kNowLocale = 25;
inline constexpr int32_t kIfClearCountResult = 39;
const std::array<TatNamedValueRow, kCount>& table();
}

// The first named value whose name is the text.
bool findNamedValue(std::u16string_view text, int32_t& index);
