/*
 * Passes allocations and frees to the table's fallback functions under the heap's own lock;
 * activate sets the attached flag under the same lock.
 */
#include "engine/core/RFreeSizeHeap.h"

#include "engine/core/RHeapTable.h"
#include "engine/core/RScopedLock.h"

void* RFreeSizeHeap::alloc(size_t size, size_t align) {
    RScopedLock hold(m_lock);
    return RHeapTable::fallbackAlloc(size, align);
}

void RFreeSizeHeap::free(void* block) {
    RScopedLock hold(m_lock);
    RHeapTable::fallbackFree(block);
}

void RFreeSizeHeap::activate() {
    RScopedLock hold(m_lock);
    setAttached(true);
    onAttach();
}
