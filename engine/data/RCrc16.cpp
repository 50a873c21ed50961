/*
 * Computes a CRC one byte at a time through a table built at compile time, so it needs no start-up
 * step.
 */
#include "engine/data/RCrc16.h"

#include <array>

namespace {

constexpr std::array<uint16_t, 256> makeTable()
{
    std::array<uint16_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        // Bits shifted above the sixteenth do not affect the 0x8000 test, and the cast below drops
        // them.
        uint32_t crc = i << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
        table[i] = static_cast<uint16_t>(crc);
    }
    return table;
}

constexpr std::array<uint16_t, 256> kTable = makeTable();

} // namespace

uint16_t RCrc16::compute(const void* bytes, size_t length)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    uint16_t crc = 0xFFFF;
    // A null pointer gives 0xFFFF, like empty input.
    for (size_t i = 0; p && i < length; ++i)
        crc = static_cast<uint16_t>((crc << 8) ^ kTable[((crc >> 8) ^ p[i]) & 0xFF]);
    return crc;
}
