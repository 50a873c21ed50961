#include "engine/core/RFixedSizeHeap.h"

#include <cstdio>
#include <cstring>

#include "engine/core/RBlockAllocator.h"
#include "engine/core/RScopedLock.h"
#include "engine/core/RSystem.h"

void RFixedSizeHeap::attachBlock(int32_t index, void* base, size_t size) {
    RScopedLock hold(m_lock);
    setAttached(true);
    onAttach();
    m_index = index;
    m_base = static_cast<char*>(base);
    m_size = size & ~(RBlockAllocator::kAlignment - 1);
    m_allocator = m_size ? RBlockAllocator::create(m_base, m_size) : nullptr;
}

void* RFixedSizeHeap::tryAlloc(size_t size, size_t align, bool& hasAllocator) {
    RScopedLock hold(m_lock);
    hasAllocator = m_allocator != nullptr;
    if (!m_allocator) {
        return nullptr;
    }
    return align > RBlockAllocator::kAlignment ? m_allocator->allocAligned(align, size) : m_allocator->alloc(size);
}

void* RFixedSizeHeap::alloc(size_t size, size_t align) {
    bool hasAllocator = false;
    void* block = tryAlloc(size, align, hasAllocator);
    if (block || !hasAllocator) {
        if (!block) {
            reportExhaustion(size, align);
        }
        return block;
    }
    // Other threads may free memory meanwhile; the caller's own tasks keep
    // running so that a thread waiting on it is not blocked by the wait.
    const uint32_t start = RSystem::getMilliseconds();
    while (uint32_t(RSystem::getMilliseconds() - start) < kExhaustionWaitMs) {
        RSystem::sleepPumping(kRetryStepMs);
        block = tryAlloc(size, align, hasAllocator);
        if (block) {
            return block;
        }
    }
    reportExhaustion(size, align);
    return nullptr;
}

void RFixedSizeHeap::free(void* block) {
    if (!block) {
        return;
    }
    RScopedLock hold(m_lock);
    if (m_allocator) {
        m_allocator->free(block);
    }
}

bool RFixedSizeHeap::freeOwned(void* block) {
    const auto address = reinterpret_cast<uintptr_t>(block);
    RScopedLock hold(m_lock);
    const auto base = reinterpret_cast<uintptr_t>(m_base);
    if (!m_allocator || address < base || address >= base + m_size) {
        return false;
    }
    m_allocator->free(block);
    return true;
}

void* RFixedSizeHeap::realloc(void* block, size_t size, size_t align) {
    size_t usable;
    {
        RScopedLock hold(m_lock);
        usable = RBlockAllocator::usableSize(block);
        if (block && size <= usable) {
            return block;
        }
    }
    void* grown = alloc(size, align);
    if (!grown) {
        return nullptr;
    }
    RScopedLock hold(m_lock);
    if (block) {
        std::memcpy(grown, block, usable);
        m_allocator->free(block);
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
