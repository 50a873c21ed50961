/*
 * Serves allocations from one attached block through RBlockAllocator, with the heap's state kept
 * under m_lock. Allocations go through tryTake, which tells whether a null means no block, a
 * hopeless request or a full heap; only the last leads to the timed retries of waitForBlock. Frees
 * go through release, which runs a large fill outside the lock and merges in a second hold. Until
 * attachBlock, and again after detach, requests answer null.
 */
#include "engine/core/RFixedSizeHeap.h"

#include <cstdio>
#include <cstring>

#include "engine/core/RBlockAllocator.h"
#include "engine/core/RScopedLock.h"
#include "engine/core/RSystem.h"

void RFixedSizeHeap::attachBlock(int32_t index, void* base, size_t size) {
    RScopedLock hold(m_lock);
    // setAttached takes m_lock again, which works because the lock is recursive.
    setAttached(true);
    onAttach();
    m_index = index;
    m_base = static_cast<char*>(base);
    m_size = size & ~(RBlockAllocator::kAlignment - 1);
    // A size that rounds down to zero gets no allocator but keeps its base, so requests count as
    // refused, not as detached.
    m_allocator = m_size ? RBlockAllocator::create(m_base, m_size) : nullptr;
}

inline void* RFixedSizeHeap::tryTake(size_t size, size_t align, bool& mayFit, bool& detached) {
    RScopedLock hold(m_lock);
    detached = m_base == nullptr;
    // No wait can make room for a request larger than the whole block.
    mayFit = m_allocator != nullptr && size <= m_size;
    if (!mayFit) {
        return nullptr;
    }
    return align > RBlockAllocator::kAlignment ? m_allocator->takeAligned(align, size) : m_allocator->take(size);
}

void* RFixedSizeHeap::alloc(size_t size, size_t align) {
    bool detached = false;
    return allocAttached(size, align, detached);
}

void* RFixedSizeHeap::allocAttached(size_t size, size_t align, bool& detached) {
    bool mayFit = false;
    void* block = tryTake(size, align, mayFit, detached);
    // A detached heap neither waits nor reports, so this test comes before the one on mayFit,
    // which is false there too.
    if (!block && !detached) {
        if (!mayFit) {
            reportExhaustion(size, align);
            return nullptr;
        }
        block = waitForBlock(size, align, detached);
    }
    // The block is the caller's alone once taken: other threads need not
    // wait for its fill.
    if (block) {
        RBlockAllocator::fill(block, RBlockAllocator::kAllocFill, size);
    }
    return block;
}

void* RFixedSizeHeap::waitForBlock(size_t size, size_t align, bool& detached) {
    // Other threads may free memory meanwhile; the caller's own tasks keep
    // running so that a thread waiting on it is not blocked by the wait.
    bool mayFit = false;
    const uint32_t start = RSystem::getMilliseconds();
    // Unsigned subtraction survives the counter's wrap: from 0xFFFFFFF0 to 0x10 it gives 32 ms.
    while (uint32_t(RSystem::getMilliseconds() - start) < kExhaustionWaitMs) {
        RSystem::sleepPumping(kRetryStepMs);
        void* block = tryTake(size, align, mayFit, detached);
        if (block || detached) {
            return block;
        }
    }
    reportExhaustion(size, align);
    return nullptr;
}

inline bool RFixedSizeHeap::release(void* block, bool onlyOwned) {
    const auto address = reinterpret_cast<uintptr_t>(block);
    RBlockAllocator* allocator;
    size_t fillBytes;
    {
        RScopedLock hold(m_lock);
        const auto base = reinterpret_cast<uintptr_t>(m_base);
        allocator = m_allocator;
        // A null block has address 0, below the base, so freeOwned answers false for it.
        if (!allocator || (onlyOwned && (address < base || address >= base + m_size))) {
            return false;
        }
        fillBytes = allocator->checkFreed(block);
        // With 8192 bytes to fill, one hold does it all; with 8193 the lock is dropped first.
        if (fillBytes <= kLockedFillLimit) {
            RBlockAllocator::fillFreed(block, fillBytes);
            allocator->merge(block);
            return true;
        }
    }
    // Until the merge the chunk stays in use, so the block is still the
    // caller's while it is filled.
    RBlockAllocator::fillFreed(block, fillBytes);
    RScopedLock hold(m_lock);
    // The heap may have been detached during the fill; then there is nothing to merge into, yet
    // the answer stays true so that freeToTable looks no further.
    if (m_allocator == allocator) {
        allocator->checkFreed(block);
        allocator->merge(block);
    }
    return true;
}

void RFixedSizeHeap::free(void* block) {
    if (block) {
        release(block, false);
    }
}

bool RFixedSizeHeap::freeOwned(void* block) { return release(block, true); }

void* RFixedSizeHeap::realloc(void* block, size_t size, size_t align) {
    size_t usable;
    {
        RScopedLock hold(m_lock);
        usable = RBlockAllocator::usableSize(block);
        if (block && size <= usable) {
            return block;
        }
    }
    // Called after the hold ends: alloc may wait, and an outer hold would keep other threads from
    // freeing. If it fails, the old block stays valid.
    void* grown = alloc(size, align);
    if (!grown) {
        return nullptr;
    }
    if (block) {
        // For a non-null block usable is below size here, so the copy fits the new block.
        std::memcpy(grown, block, usable);
        free(block);
    }
    return grown;
}

uintptr_t RFixedSizeHeap::rangeBegin() const {
    RScopedLock hold(m_lock);
    return reinterpret_cast<uintptr_t>(m_base);
}

uintptr_t RFixedSizeHeap::rangeEnd() const {
    RScopedLock hold(m_lock);
    return m_base ? reinterpret_cast<uintptr_t>(m_base) + m_size : 0;
}

void RFixedSizeHeap::getStats(RHeapStats& out) const {
    RScopedLock hold(m_lock);
    out = RHeapStats();
    if (!m_allocator) {
        return;
    }
    const RBlockAllocator::Stats stats = m_allocator->stats();
    out.totalBytes = stats.total;
    out.freeBytes = stats.free;
    out.usedBytes = stats.used;
    out.usedRatio = stats.total ? float(double(stats.used) / double(stats.total)) : 0.0f;
}

void RFixedSizeHeap::detach() {
    RScopedLock hold(m_lock);
    // The null base is what tryTake reports as detached, and the cleared allocator tells a release
    // in mid-fill to skip its merge.
    m_base = nullptr;
    m_size = 0;
    m_allocator = nullptr;
}

int32_t RFixedSizeHeap::index() const {
    RScopedLock hold(m_lock);
    return m_index;
}

size_t RFixedSizeHeap::blockSize() const {
    RScopedLock hold(m_lock);
    return m_size;
}

void RFixedSizeHeap::reportExhaustion(size_t size, size_t align) const {
    // Plain stdio: the error box would need the memory that is missing.
    std::fprintf(stderr, "RFixedSizeHeap \"%s\": out of memory, %zu bytes (alignment %zu) refused\n", name(), size,
                 align);
}
