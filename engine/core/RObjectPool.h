#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/RCriticalSection.h"

// A named allocator of equal-sized blocks for one pooled class. A pool does
// nothing until init; until then, and after freeAll, the class's blocks come
// from the default heap. Every block the class gets carries a tag word in
// front of it naming where it came from, so a release always returns it
// there, whatever the pool's state was when it was made.
//
// With the engine heaps off each block is its own malloc, so memory tools
// see every use after release; chunks then only count capacity.
class RObjectPool {
public:
    // Modes 0 and 1 grow by a chunk whenever the pool runs empty; mode 2
    // never grows past its first chunk.
    static constexpr int32_t kModeNoGrowth = 2;
    // Blocks are aligned as the global operator new aligns.
    static constexpr size_t kAlignment = 16;
    static constexpr size_t kHeaderSize = 16;
    static constexpr size_t kNameCapacity = 32;

    constexpr RObjectPool() noexcept = default;
    ~RObjectPool();
    RObjectPool(const RObjectPool&) = delete;
    RObjectPool& operator=(const RObjectPool&) = delete;

    // Names the pool (at most 31 characters kept) and makes the first chunk;
    // false when that chunk could not be made.
    bool init(const char* name, int32_t mode, int32_t blockSize, int32_t blocksPerChunk);
    // A block from the free list, growing first when allowed; null when the
    // pool is not initialised, or empty and may not grow.
    void* alloc();
    // Adds a chunk of blocks; false when the heap gave nothing.
    bool grow();
    // Returns every chunk to the heap and makes the pool uninitialised. While
    // blocks are still in use the chunks are kept instead, until the process
    // ends, so that those blocks can still be released.
    void freeAll();

    // The pooled class's operator new and operator delete.
    void* newBlock(size_t size);
    void releaseBlock(void* block);

    bool isInitialised() const;
    // True after freeAll ended an initialised pool, until the next init.
    bool isReleased() const;
    const char* name() const { return m_name; }
    int32_t blockSize() const;
    int32_t blocksPerChunk() const;
    int32_t chunkCount() const;
    // Distance between neighbouring blocks of a chunk.
    size_t stride() const;

private:
    struct Node {
        // While free: the next free node. While in use: the owning pool.
        void* link;
        // While in use: the pool's generation when the block was handed out,
        // so that a block that outlived a freeAll is never re-listed.
        uintptr_t generation;
    };

    size_t strideLocked() const;
    // A block for size bytes; served is false when the pool does not serve
    // it (not initialised, or too large) and the default heap must.
    void* takeNode(size_t size, bool& served);
    void* handOutLocked(Node* node);

    mutable RCriticalSection m_lock;
    bool m_initialised = false;
    bool m_noGrowth = false;
    bool m_released = false;
    int32_t m_heapIndex = 0;
    void* m_chunks = nullptr;
    int32_t m_blockSize = 0;
    int32_t m_blocksPerChunk = 0;
    int32_t m_chunkCount = 0;
    int32_t m_liveBlocks = 0;
    uintptr_t m_generation = 0;
    Node* m_free = nullptr;
    char m_name[kNameCapacity] = {};
};
