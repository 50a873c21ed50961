#include "engine/core/RObject.h"

#include "engine/core/RScopedLock.h"
#include "engine/core/RWeakPtrSharedData.h"

constinit RCriticalSection RObject::s_refCountLock;

RObject::~RObject() {
    RScopedLock hold(s_refCountLock);
    if (m_weakData) {
        RWeakPtrSharedData::detachObject(*this);
    }
}

void RObject::addRef() const noexcept {
    RScopedLock hold(s_refCountLock);
    ++m_refCount;
}

bool RObject::release() const noexcept {
    int32_t before;
    {
        RScopedLock hold(s_refCountLock);
        before = m_refCount--;
    }
    if (before != 1) {
        return false;
    }
    delete this;
    return true;
}

int32_t RObject::refCount() const noexcept {
    RScopedLock hold(s_refCountLock);
    return m_refCount;
}

RWeakPtrSharedData* RObject::getWeakPtrSharedData() { return RWeakPtrSharedData::recordOf(*this, false); }
