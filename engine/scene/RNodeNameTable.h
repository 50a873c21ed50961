#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

// A name index: entries sorted by the CRC-16 of each name's UTF-16 bytes,
// equal CRCs kept in index order. The names are owned by someone else.
class RNodeNameTable {
public:
    struct Entry {
        const char16_t* name;
        uint16_t crc;
        uint32_t index;  // position of the name in the array built from
    };

    // The units of a name as they lie in memory, low byte first.
    static uint16_t crcOf(std::u16string_view name);

    void build(const char16_t* const* names, uint32_t count);
    // The run [first, last) of entries whose CRC is crc.
    std::pair<const Entry*, const Entry*> equalRange(uint16_t crc) const;
    uint32_t count() const { return uint32_t(entries.size()); }

    std::vector<Entry> entries;
};
