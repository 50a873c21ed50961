#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// A boundary-tag allocator that manages one block given by its owner: the
// state lives at the start of the block, chunks follow, and the rest of the
// block is the top area, closed by a fence word. Free chunks are merged
// with their free neighbours and kept in size bins: exact bins below 256
// bytes, and above that segregated bins, 8 per power of two, that are
// searched by bitmaps. Freed chunks under 8 KiB first go, unmerged, onto a
// list of their size class (the bins' classes), from which the next request
// of exactly their size is served; those lists are merged into the bins when
// a request would otherwise fail. It never asks the system for memory, so a request that
// neither the lists, the bins nor the top area can meet answers null.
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
    // A freed block keeps room for its two free-list link words; the fill
    // starts behind them.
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

    // Fills n bytes with value: the heap's fills. The short fills of most
    // requests are a few stores inline, where a call would cost more.
    static void fill(void* to, uint8_t value, size_t n);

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

    static constexpr size_t kInUse = 1;
    static constexpr size_t kPrevInUse = 2;
    // A freed chunk on its size-class list: in use to its neighbours.
    static constexpr size_t kQuick = 4;
    static constexpr size_t kFlagMask = 15;
    static constexpr size_t kSmallLimit = 256;
    // Chunks below this size have a size-class list.
    static constexpr size_t kQuickLimit = 8192;
    // The large-bin levels below kQuickLimit.
    static constexpr int kQuickLevels = 13 - kFirstLargeLevel;

    // The header word, then (while free) the two list links.
    struct Chunk {
        size_t head;
        Chunk* next;
        Chunk* prev;

        size_t size() const { return head & ~kFlagMask; }
        bool inUse() const { return head & kInUse; }
        bool quick() const { return head & kQuick; }
        bool prevInUse() const { return head & kPrevInUse; }
        char* bytes() { return reinterpret_cast<char*>(this); }
        char* mem() { return bytes() + kChunkOverhead; }
        Chunk* after(size_t offset) { return reinterpret_cast<Chunk*>(bytes() + offset); }
        Chunk* following() { return after(size()); }
        void setFoot(size_t size) { *reinterpret_cast<size_t*>(bytes() + size - sizeof(size_t)) = size; }
        size_t prevFoot() { return *reinterpret_cast<size_t*>(bytes() - sizeof(size_t)); }
        static Chunk* of(const void* block) {
            return reinterpret_cast<Chunk*>(const_cast<char*>(static_cast<const char*>(block)) - kChunkOverhead);
        }
    };

    RBlockAllocator(char* first, char* fence);

    // alloc and allocAligned without the fill. The heap's every small
    // request and free passes here under its lock, so the size-class lists
    // are served inline.
    void* take(size_t size);
    void* takeSlow(size_t size);
    void* takeAligned(size_t align, size_t size);
    // The checks of free; answers how many bytes the free fill covers.
    size_t checkFreed(const void* block) const;
    static void fillFreed(void* block, size_t bytes);
    // Files a checked, filled block: onto its size-class list when it has
    // one, else merged with its free neighbours into the bins.
    void merge(void* block);

    // The size-class list of a chunk size below kQuickLimit: the small bin's
    // exact class, or the large bin's.
    static constexpr size_t quickClassOf(size_t chunkSize);
    // quickClassOf of every chunk size, by chunkSize / kAlignment: a table,
    // as every small alloc and free looks the class up.
    static const std::array<uint8_t, kQuickLimit / kAlignment> kQuickClass;
    // The first chunk of its size-class list when it is exactly chunkSize,
    // else null.
    Chunk* popQuick(size_t chunkSize);
    Chunk* takeChunk(size_t chunkSize);
    Chunk* takeChunkOnce(size_t chunkSize);
    // Merges every chunk of the size-class lists into the bins; false when
    // the lists were empty.
    bool mergeQuickLists();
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
    // Freed small chunks by size class, still marked in use to their
    // neighbours; linked through their first link word.
    Chunk* m_quick[kSmallBins + kQuickLevels * kSubBins] = {};
    Chunk* m_small[kSmallBins] = {};
    uint32_t m_smallMap = 0;
    Chunk* m_large[kLargeLevels][kSubBins] = {};
    uint64_t m_levelMap = 0;
    uint8_t m_subMap[kLargeLevels] = {};
};

inline void* RBlockAllocator::take(size_t size) {
    if (size < kQuickLimit - kAlignment - kChunkOverhead) {
        const size_t chunkSize = std::max(kMinChunk, (size + kChunkOverhead + kAlignment - 1) & ~(kAlignment - 1));
        if (Chunk* chunk = popQuick(chunkSize)) {
            return chunk->mem();
        }
    }
    return takeSlow(size);
}

inline RBlockAllocator::Chunk* RBlockAllocator::popQuick(size_t chunkSize) {
    Chunk*& head = m_quick[kQuickClass[chunkSize / kAlignment]];
    Chunk* chunk = head;
    if (!chunk || chunk->size() != chunkSize) {
        return nullptr;
    }
    head = chunk->next;
    chunk->head &= ~kQuick;
    return chunk;
}

inline size_t RBlockAllocator::checkFreed(const void* block) const {
    Chunk* chunk = Chunk::of(block);
    if ((reinterpret_cast<uintptr_t>(block) & (kAlignment - 1)) != 0 || chunk < m_first || chunk >= m_top) {
        corrupt("free of a block outside the heap", block);
    }
    const size_t size = chunk->size();
    if (!chunk->inUse() || chunk->quick() || size < kMinChunk || chunk->bytes() + size > m_top->bytes() ||
        !chunk->following()->prevInUse()) {
        corrupt("free of a block not in use", block);
    }
    return size - kChunkOverhead > kFreeFillOffset ? size - kChunkOverhead - kFreeFillOffset : 0;
}

inline void RBlockAllocator::fill(void* to, uint8_t value, size_t n) {
    auto* bytes = static_cast<char*>(to);
    if (n > 32) {
        std::memset(bytes, value, n);
        return;
    }
    // Stores that overlap in the middle cover every length of their range.
    const uint64_t word = 0x0101010101010101ull * value;
    if (n >= 16) {
        std::memcpy(bytes, &word, 8);
        std::memcpy(bytes + 8, &word, 8);
        std::memcpy(bytes + n - 16, &word, 8);
        std::memcpy(bytes + n - 8, &word, 8);
    } else if (n >= 8) {
        std::memcpy(bytes, &word, 8);
        std::memcpy(bytes + n - 8, &word, 8);
    } else if (n >= 4) {
        std::memcpy(bytes, &word, 4);
        std::memcpy(bytes + n - 4, &word, 4);
    } else if (n > 0) {
        bytes[0] = char(value);
        bytes[n / 2] = char(value);
        bytes[n - 1] = char(value);
    }
}

inline void RBlockAllocator::fillFreed(void* block, size_t bytes) {
    fill(static_cast<char*>(block) + kFreeFillOffset, kFreeFill, bytes);
}

inline void RBlockAllocator::merge(void* block) {
    Chunk* chunk = Chunk::of(block);
    const size_t size = chunk->size();
    if (size >= kQuickLimit) {
        releaseChunk(chunk);
        return;
    }
    Chunk*& head = m_quick[kQuickClass[size / kAlignment]];
    chunk->head |= kQuick;
    chunk->next = head;
    head = chunk;
}
