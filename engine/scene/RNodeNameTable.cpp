/*
 * Indexes names by a 16-bit checksum and finds them by binary search. Different names can share a
 * checksum, so a caller still has to compare the text of each entry in the range.
 */
#include "engine/scene/RNodeNameTable.h"

#include <algorithm>

#include "engine/data/RCrc16.h"

uint16_t RNodeNameTable::crcOf(std::u16string_view name)
{
    return RCrc16::compute(name.data(), name.size() * sizeof(char16_t));
}

void RNodeNameTable::build(const char16_t* const* names, uint32_t count)
{
    entries.clear();
    entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        entries.push_back({names[i], crcOf(names[i]), i});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.crc < b.crc; });
}

std::pair<const RNodeNameTable::Entry*, const RNodeNameTable::Entry*> RNodeNameTable::equalRange(uint16_t crc) const
{
    const auto range = std::equal_range(entries.begin(), entries.end(), Entry{nullptr, crc, 0},
                                         [](const Entry& a, const Entry& b) { return a.crc < b.crc; });
    // Both pointers are equal when nothing matches, and the next build makes them stale.
    return {entries.data() + (range.first - entries.begin()), entries.data() + (range.second - entries.begin())};
}
