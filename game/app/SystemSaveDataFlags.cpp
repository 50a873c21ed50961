/*
 * Translates between system flag numbers and their script names in both directions. buildNames
 * fills one table from a list of fixed names and a list of numbered patterns, and names() builds
 * it on first use and keeps it. flagName indexes that table and findFlag scans it, so both follow
 * the same numbering.
 */
#include <array>
#include <cstdio>
#include <string>

#include "game/app/SystemSaveData.h"
#include "game/app/SystemSaveDataLayout.h"

namespace {

constexpr std::array<const char*, 14> kNamedFlags = {
    "SYSTEMFLAG_NONE",
    "SYSTEMFLAG_ENDING",
    "SYSTEMFLAG_ENABLE_PELLE",
    "SYSTEMFLAG_ENABLE_SHOP",
    "SYSTEMFLAG_ENABLE_TIMEATTACK",
    "SYSTEMFLAG_ENABLE_CHALLENGE",
    "SYSTEMFLAG_ENABLE_MOSSA",
    "SYSTEMFLAG_SELECT_QUEST",
    "SYSTEMFLAG_SELECT_ITEMS",
    "SYSTEMFLAG_SELECT_SHOP",
    "SYSTEMFLAG_SELECT_TIMEATTACK",
    "SYSTEMFLAG_SELECT_CHALLENGE",
    "SYSTEMFLAG_SELECT_LIBRARY",
    "SYSTEMFLAG_SELECT_SYSTEM",
};
// The older name of flag 2, still used by scripts.
constexpr const char* kFlag2Alias = "SYSTEMFLAG_ENABLE_FENRIE";
// Flags 0 to 731 have names: 14 fixed ones and 718 from the ranges, the last of which ends at 532
// + 200. The table has kFlagCount entries, so 732 to 735 stay empty.
constexpr int32_t kNamedFlagCount = 732;

struct NumberedRange {
    int32_t first;
    int32_t count;
    const char* format;
    // The number printed for the first flag of the range, which need not equal the flag: flag 182
    // prints as 000 and flag 324 as 142.
    int32_t firstNumber;
};

// Flag 20 carries the number 010 in its name.
constexpr std::array<NumberedRange, 7> kNumberedRanges = {{
    {14, 6, "SYSTEMFLAG_RESERVE_%03d", 14},
    {20, 1, "SYSTEMFLAG_RESERVE_%03d", 10},
    {21, 11, "SYSTEMFLAG_RESERVE_%03d", 21},
    {32, 150, "SYSTEMFLAG_QUEST_%03d_OPEN", 0},
    {182, 150, "SYSTEMFLAG_TIMEATTACK_%03d_OPEN", 0},
    {332, 200, "SYSTEMFLAG_ITEM_%03d_OPEN", 0},
    {532, 200, "SYSTEMFLAG_ENEMY_%03d_OPEN", 0},
}};

std::array<std::string, SystemSaveDataLayout::kFlagCount> buildNames()
{
    std::array<std::string, SystemSaveDataLayout::kFlagCount> names;
    for (size_t i = 0; i < kNamedFlags.size(); ++i)
        names[i] = kNamedFlags[i];
    for (const NumberedRange& range : kNumberedRanges) {
        for (int32_t i = 0; i < range.count; ++i) {
            const int32_t number = range.firstNumber + i;
            char text[48];
            std::snprintf(text, sizeof text, range.format, number);
            names[static_cast<size_t>(range.first + i)] = text;
        }
    }
    return names;
}

const std::array<std::string, SystemSaveDataLayout::kFlagCount>& names()
{
    static const auto table = buildNames();
    return table;
}

}

// The view points into the table that names() keeps, so it stays valid after the call.
std::string_view SystemSaveData::flagName(int32_t bit)
{
    if (bit < 0 || bit >= kNamedFlagCount)
        return {};
    return names()[static_cast<size_t>(bit)];
}

// Gives -1 for an unknown name. The scan stops before the unnamed entries, so an empty name does
// not match flag 732.
int32_t SystemSaveData::findFlag(std::string_view name)
{
    // The table holds only the newer name, so the alias has to be matched apart from the scan.
    if (name == kFlag2Alias)
        return 2;
    for (int32_t bit = 0; bit < kNamedFlagCount; ++bit) {
        if (names()[static_cast<size_t>(bit)] == name)
            return bit;
    }
    return -1;
}
