/*
 * Turns the animation name a script gives into a row of data numbers. findRow gives the index for
 * a name, and row and isEmptyRow take that index and accept any number.
 */
#include "script/TatAnimeTable.h"

#include <array>

namespace {

constexpr int32_t kEmptyAnimeData = 48;
constexpr int32_t kEmptySsData = 40;

// Callers hold row numbers, so the order counts: SSDATA_FOOD must stay at index 1, which
// TatAnimeSlots::kFoodRow names, and row 0 must stay an empty one.
constexpr std::array<tatanime::AnimeRow, tatanime::kRowCount> kRows = {{
    {u"NO_SSDATA_NO_SSDATA", kEmptyAnimeData, kEmptySsData},
    {u"SSDATA_FOOD", 13, 7},
    {u"SSDATA_EAT", 14, 8},
    {u"SSDATA_MOTSURE_A", 15, 9},
    {u"SSDATA_EV1920ANIME", 33, 27},
    {u"SSDATA_SIREN", 34, 28},
    {u"SSDATA_TAIL", 35, 29},
    {u"SSDATA_BOSS", 36, 30},
    {u"SSDATA_EV23A", 37, 31},
    {u"SSDATA_EV23F", 38, 32},
    {u"SSDATA_KAKO", 39, 33},
    {u"SSDATA_DAKIYOSE", 40, 34},
    {u"SSDATA_SOCHI", 41, 35},
    {u"SSDATA_ADV_MOTO", 42, 36},
    {u"SSDATA_ADV_BLACKLIGHT", 43, 37},
    {u"SSDATA_TUTO01", 18, 12},
    {u"SSDATA_TUTO02", 19, 13},
    {u"SSDATA_TUTO03", 20, 14},
    {u"SSDATA_TUTO04", 21, 15},
    {u"SSDATA_TUTO05", 22, 16},
    {u"SSDATA_TUTO06", 23, 17},
    {u"SSDATA_TUTO07", 24, 18},
    {u"SSDATA_TUTO08", 25, 19},
    {u"SSDATA_TUTO09", 26, 20},
    {u"SSDATA_TUTO10", 27, 21},
    {u"SSDATA_TUTO11", 28, 22},
    {u"SSDATA_TUTO12", 29, 23},
    {u"SSDATA_TUTO13", 30, 24},
    {u"SSDATA_TUTO14", 31, 25},
    {u"SSDATA_TUTO15", 32, 26},
    {u"SSDATA_TUTO", 18, 12},
    {u"___________________", kEmptyAnimeData, kEmptySsData},
}};

}

int32_t tatanime::findRow(std::u16string_view name)
{
    for (int32_t i = 0; i < kRowCount; ++i) {
        if (kRows[size_t(i)].name == name)
            return i;
    }
    return -1;
}

const tatanime::AnimeRow& tatanime::row(int32_t index)
{
    // row(-1) and row(32) both give row 0, so the -1 of findRow can be passed straight in.
    return kRows[index >= 0 && index < kRowCount ? size_t(index) : 0];
}

bool tatanime::isEmptyRow(int32_t index)
{
    // An index out of range counts as empty too, because row falls back to row 0.
    return row(index).animeData == kEmptyAnimeData;
}
