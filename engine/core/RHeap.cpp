/*
 * Holds the state the heaps share: a bounded name, and an attached flag read and set under the
 * recursive lock.
 */
#include "engine/core/RHeap.h"

#include <cstring>

#include "engine/core/RScopedLock.h"

RHeap::RHeap(const char* name) {
    std::strncpy(m_name, name ? name : "", kNameCapacity - 1);
    m_name[kNameCapacity - 1] = '\0';
}

void* RHeap::realloc(void*, size_t, size_t) { return nullptr; }

bool RHeap::contains(const void* block) const {
    const uintptr_t address = reinterpret_cast<uintptr_t>(block);
    RScopedLock hold(m_lock);
    // One hold covers both bounds, so a detach cannot fall between them.
    return address >= rangeBegin() && address < rangeEnd();
}

bool RHeap::isAttached() const {
    RScopedLock hold(m_lock);
    return m_attached;
}

void RHeap::setAttached(bool attached) {
    RScopedLock hold(m_lock);
    m_attached = attached;
}
