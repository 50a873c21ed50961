#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/RHeap.h"

class RBlockAllocator;

// A heap that manages one block given to it at start-up with the block
// allocator. When the block is exhausted an allocation waits, with the lock
// released and the caller's task queue running, for another thread to free
// memory; after kExhaustionWaitMs it reports the failure on stderr and
// answers null. A request larger than the whole block fails at once. A heap
// without its block (never attached, or detached) answers null silently.
class RFixedSizeHeap : public RHeap {
public:
    static constexpr uint32_t kExhaustionWaitMs = 1000;
    static constexpr uint32_t kRetryStepMs = 10;

    explicit RFixedSizeHeap(const char* name) : RHeap(name) {}

    // Gives the heap its block. A block too small for the allocator's state
    // leaves the heap without an allocator: it then answers null.
    void attachBlock(int32_t index, void* base, size_t size);

    void* alloc(size_t size, size_t align) override;
    void* allocAttached(size_t size, size_t align, bool& detached) override;
    void free(void* block) override;
    // Grows only: a size that fits the block returns the block itself.
    void* realloc(void* block, size_t size, size_t align) override;
    bool isUsable() const override { return true; }
    uintptr_t rangeBegin() const override;
    uintptr_t rangeEnd() const override;
    void getStats(RHeapStats& out) const override;
    bool freeOwned(void* block) override;
    // Forgets the block; the caller releases it.
    void detach() override;

    int32_t index() const;
    size_t blockSize() const;

private:
    // A free whose fill is larger runs the fill outside the lock, at the
    // cost of a second hold for the merge.
    static constexpr size_t kLockedFillLimit = 8192;

    // Takes a block under the lock, unfilled; the caller fills it outside.
    // mayFit is false when no wait can make the request fit; detached is
    // true when the heap has no block.
    void* tryTake(size_t size, size_t align, bool& mayFit, bool& detached);
    void* waitForBlock(size_t size, size_t align, bool& detached);
    // free and freeOwned; onlyOwned refuses blocks outside the heap's block.
    bool release(void* block, bool onlyOwned);
    void reportExhaustion(size_t size, size_t align) const;

    int32_t m_index = -1;
    char* m_base = nullptr;
    size_t m_size = 0;
    RBlockAllocator* m_allocator = nullptr;
};
