#include "engine/core/RObject.h"

#include "engine/core/RScopedLock.h"
#include "engine/core/RWeakPtrSharedData.h"

constinit RCriticalSection RObject::s_refCountLock;

RObject::~RObject() {
    RScopedLock hold(s_refCountLock);
    if (m_weakData.load(std::memory_order_relaxed)) {
        RWeakPtrSharedData::detachObject(*this);
    }
}

void RObject::addRef() const noexcept {
    if (m_weakData.load(std::memory_order_acquire)) {
        RScopedLock hold(s_refCountLock);
        m_refCount.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    // The caller holds a reference (or the creator's pointer): the object
    // cannot go meanwhile, so the increment needs no ordering.
    m_refCount.fetch_add(1, std::memory_order_relaxed);
}

bool RObject::release() const noexcept {
    int32_t before;
    // Release ordering: this thread's writes to the object happen before the
    // deleting thread's destructor, which acquires them with its decrement.
    if (m_weakData.load(std::memory_order_acquire)) {
        RScopedLock hold(s_refCountLock);
        before = m_refCount.fetch_sub(1, std::memory_order_acq_rel);
    } else {
        before = m_refCount.fetch_sub(1, std::memory_order_acq_rel);
    }
    if (before != 1) {
        return false;
    }
    delete this;
    return true;
}

bool RObject::addRefIfLive() const noexcept {
    int32_t count = m_refCount.load(std::memory_order_relaxed);
    while (count > 0) {
        if (m_refCount.compare_exchange_weak(count, count + 1, std::memory_order_acquire,
                                             std::memory_order_relaxed)) {
            return true;
        }
    }
    return false;
}

int32_t RObject::refCount() const noexcept { return m_refCount.load(std::memory_order_acquire); }

RWeakPtrSharedData* RObject::getWeakPtrSharedData() { return RWeakPtrSharedData::recordOf(*this, false); }
