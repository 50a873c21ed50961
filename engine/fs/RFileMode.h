#pragma once

#include <cstdint>

// The 32-bit open-mode word of a file object: access bits in the low half,
// the location in the high half (bit 30 of the word permits reading there,
// bit 31 writing).
struct RFileMode {
    static constexpr uint32_t kRead = 0x1;
    static constexpr uint32_t kWrite = 0x2;
    static constexpr uint32_t kCreate = 0x4;

    static constexpr uint32_t kPermitRead = 0x40000000u;
    static constexpr uint32_t kPermitWrite = 0x80000000u;

    // Locations (the high half of the word).
    static constexpr uint32_t kRootDefault = 0x4004;
    static constexpr uint32_t kRootRead = 0x4001;
    static constexpr uint32_t kRootReadWrite = 0xC020;
    static constexpr uint32_t kAppRoot = 0xC010;
    static constexpr uint32_t kOsPath = 0xCFFF;

    // The words in use.
    static constexpr uint32_t kLoader = 0x40040000u;
    static constexpr uint32_t kReadRoot = 0x40040001u;
    static constexpr uint32_t kOsPathNone = 0xCFFF0000u;
    static constexpr uint32_t kOsPathRead = 0xCFFF0001u;
    static constexpr uint32_t kAppRootNone = 0xC0100000u;

    static constexpr uint32_t location(uint32_t mode) { return mode >> 16; }
    static constexpr uint32_t make(uint32_t location, uint32_t bits) { return (location << 16) | (bits & 0xFFFF); }
};
