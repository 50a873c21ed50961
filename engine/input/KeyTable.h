#pragma once

#include <array>
#include <cstdint>

namespace qx::input {

// One keyboard index: down when either virtual key has the mask set in its
// key-state byte (0x80 held, 0x01 toggled on).
struct KeyTableEntry {
    uint32_t index;
    uint32_t key1;
    uint32_t key2;
    uint32_t mask;
};

constexpr int32_t kKeyTableSize = 140;

const std::array<KeyTableEntry, kKeyTableSize>& keyTable();

// Keyboard indices that other tables name.
constexpr int32_t kKeyAlt = 7;
constexpr int32_t kKeyEnter = 18;
constexpr int32_t kKeyAltEnter = 206;

} // namespace qx::input
