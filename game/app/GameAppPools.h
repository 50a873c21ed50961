#pragma once

#include <cstdint>

class RObjectPool;

// One object pool of the set-up, in registration order.
struct GameAppPoolEntry {
    const char* name;
    int32_t kind;
    int32_t blocksPerChunk;
    int32_t blockSize;
    RObjectPool* pool;
};

constexpr int32_t kGameAppPoolCount = 31;

// The table the set-up registers, in order.
const GameAppPoolEntry* gameAppPools();
