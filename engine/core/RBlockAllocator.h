#pragma once

#include <cstddef>
#include <cstdint>

// A boundary-tag allocator that manages one block given by its owner: the
// state lives at the start of the block, chunks follow, and the rest of the
// block is the top area, closed by a fence word. Free chunks are merged
// with their free neighbours at once and kept in size bins: exact bins below
// 256 bytes, and above that segregated bins, 8 per power of two, that are
// searched by bitmaps. It never asks the system for memory, so a request
// that neither the bins nor the top area can meet answers null.
//
// Chunks start 8 bytes before a 16-aligned block: their header word holds the
// size and the in-use bits of the chunk and of its predecessor; a free chunk
// also keeps its size in its last word, for the merge with its successor.
// No internal lock: the owning heap serialises every call. A free that fails
// the address and in-use checks aborts the process.
class RBlockAllocator {
public:
    static constexpr size_t kAlignment = 16;
    static constexpr size_t kChunkOverhead = 8;
    static constexpr size_t kMinChunk = 32;
    static constexpr uint8_t kAllocFill = 0xCC;
    static constexpr uint8_t kFreeFill = 0xDD;
    // A freed block keeps its two free-list link words; the fill starts
    // behind them.
    static constexpr size_t kFreeFillOffset = 16;

    struct Stats {
        // Every chunk, the top area and the fence word.
        size_t total = 0;
        // Free chunks and the top area.
        size_t free = 0;
        size_t used = 0;
    };

    // Builds the state inside [base, base + capacity); null when the block
    // cannot hold the state and one chunk.
    static RBlockAllocator* create(void* base, size_t capacity);
    static size_t minimumCapacity();

    // A 16-aligned block of size bytes, filled with 0xCC; null when it does
    // not fit.
    void* alloc(size_t size);
    // A block aligned to align raised to at least 16 and to a power of two.
    void* allocAligned(size_t align, size_t size);
    // Fills the block behind its link words with 0xDD and merges the chunk.
    void free(void* block);

    // The bytes the caller may use in a block of this allocator.
    static size_t usableSize(const void* block);
    Stats stats() const;

    RBlockAllocator(const RBlockAllocator&) = delete;
    RBlockAllocator& operator=(const RBlockAllocator&) = delete;

private:
    // The heap takes and fills blocks outside its lock: these are alloc and
    // free split at the point where the block is the caller's alone.
    friend class RFixedSizeHeap;

    static constexpr int kSmallBins = 16;
    static constexpr int kFirstLargeLevel = 8;
    static constexpr int kLargeLevels = 40;
    static constexpr int kSubBinBits = 3;
    static constexpr int kSubBins = 1 << kSubBinBits;

    struct Chunk;

    RBlockAllocator(char* first, char* fence);

    // alloc and allocAligned without the fill.
    void* take(size_t size);
    void* takeAligned(size_t align, size_t size);
    // The checks of free; answers how many bytes the free fill covers.
    size_t checkFreed(const void* block) const;
    static void fillFreed(void* block, size_t bytes);
    // Merges a checked, filled block.
    void merge(void* block);

    Chunk* takeChunk(size_t chunkSize);
    Chunk* takeFromSmallBins(size_t chunkSize);
    Chunk* takeFromLargeBins(size_t chunkSize);
    Chunk* takeFromTop(size_t chunkSize);
    void splitUsed(Chunk* chunk, size_t chunkSize);
    void releaseChunk(Chunk* chunk);
    void insert(Chunk* chunk);
    void unlink(Chunk* chunk);
    [[noreturn]] static void corrupt(const char* what, const void* block);

    Chunk* m_first;
    Chunk* m_top;
    Chunk* m_fence;
    Chunk* m_small[kSmallBins] = {};
    uint32_t m_smallMap = 0;
    Chunk* m_large[kLargeLevels][kSubBins] = {};
    uint64_t m_levelMap = 0;
    uint8_t m_subMap[kLargeLevels] = {};
};
