#pragma once

#include <cstdint>
#include <string_view>

// The story animations a script names: each row's animation data of the
// game's animation cache and its sprite-animation data.
namespace tatanime {

struct AnimeRow {
    std::u16string_view name;
    int32_t animeData;
    int32_t ssData;
};

inline constexpr int32_t kRowCount = 32;

// The row of exactly that name, or -1.
int32_t findRow(std::u16string_view name);
// Row 0..31; the first row for any other number.
const AnimeRow& row(int32_t index);
// The rows that stand for no animation.
bool isEmptyRow(int32_t index);

}
