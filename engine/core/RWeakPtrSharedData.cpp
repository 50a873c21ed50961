#include "engine/core/RWeakPtrSharedData.h"

#include <utility>

#include "engine/core/RObject.h"
#include "engine/core/RScopedLock.h"

constinit RCriticalSection RWeakPtrSharedData::s_weakLock;
constinit RObjectPool RWeakPtrSharedData::s_pool;

// After the pool's chunks are gone at exit a record may lie in freed memory,
// so nothing touches records any more.
bool RWeakPtrSharedData::poolUsable() { return !s_pool.isReleased(); }

RWeakPtrSharedData* RWeakPtrSharedData::acquire(RObject* target) {
    return target ? recordOf(*target, true) : nullptr;
}

RWeakPtrSharedData* RWeakPtrSharedData::recordOf(RObject& target, bool countOne) {
    // A new record is allocated with no lock held: an exhausted heap waits
    // running the caller's tasks, and those may need the count lock.
    RWeakPtrSharedData* fresh = nullptr;
    RWeakPtrSharedData* record = nullptr;
    for (;;) {
        {
            RScopedLock hold(RObject::s_refCountLock);
            if (!poolUsable()) {
                break;
            }
            if (!target.m_weakData.load(std::memory_order_relaxed) && fresh) {
                target.m_weakData.store(std::exchange(fresh, nullptr), std::memory_order_release);
            }
            record = target.m_weakData.load(std::memory_order_relaxed);
            if (record) {
                if (countOne) {
                    RScopedLock weak(s_weakLock);
                    ++record->m_weakCount;
                }
                break;
            }
        }
        fresh = new RWeakPtrSharedData(&target);
        if (!fresh) {
            return nullptr;
        }
    }
    // Another thread made the record first.
    delete fresh;
    return record;
}

void RWeakPtrSharedData::addWeak() {
    RScopedLock hold(RObject::s_refCountLock);
    if (!poolUsable()) {
        return;
    }
    RScopedLock weak(s_weakLock);
    ++m_weakCount;
}

void RWeakPtrSharedData::release() {
    // The count lock is held throughout so that the object cannot make or
    // read its record while this one is being freed.
    RScopedLock hold(RObject::s_refCountLock);
    if (!poolUsable()) {
        return;
    }
    {
        RScopedLock weak(s_weakLock);
        if (--m_weakCount > 0) {
            return;
        }
        if (m_target) {
            m_target->m_weakData.store(nullptr, std::memory_order_release);
        }
    }
    delete this;
}

RObject* RWeakPtrSharedData::lockTarget() const {
    RScopedLock hold(RObject::s_refCountLock);
    if (!poolUsable() || !m_target || !m_target->addRefIfLive()) {
        return nullptr;
    }
    return m_target;
}

int32_t RWeakPtrSharedData::weakCount() const {
    RScopedLock hold(RObject::s_refCountLock);
    return m_weakCount;
}

RObject* RWeakPtrSharedData::target() const {
    RScopedLock hold(RObject::s_refCountLock);
    return m_target;
}

void RWeakPtrSharedData::detachObject(RObject& object) {
    if (!poolUsable()) {
        return;
    }
    RScopedLock weak(s_weakLock);
    object.m_weakData.load(std::memory_order_relaxed)->m_target = nullptr;
}
