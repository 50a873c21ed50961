#pragma once
#include <cstddef>
#include <cstdint>

// CRC-16/CCITT-FALSE: polynomial 0x1021, initial value 0xFFFF, no
// reflection, no final XOR. The key hash of binary rson tables and of the
// scene graph's node-name index.
class RCrc16 {
public:
    static uint16_t compute(const void* bytes, size_t length);
};
