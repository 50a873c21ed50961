#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/RCriticalSection.h"

class RWeakPtrSharedData;

// Base of every shared engine and game object. Counts start at 0: the first
// rs_ptr that takes an object makes it 1, and the release that drops the
// count to 0 deletes the object on the releasing thread, outside the lock.
// Deletion goes through the virtual destructor and the class's operator
// delete, so a pooled class returns its block to its pool.
//
// The count is atomic. An object that weak pointers observe changes it under
// the reference-count lock, as its record is made, read and detached under
// that lock; an object without a weak record changes it without the lock.
// Either way exactly one release sees the count drop from 1, and a weak
// pointer's lock adds its reference only to a count that is not 0, in one
// atomic step, so no final release can slip between its check and its
// increment whichever way that release went.
class RObject {
public:
    RObject() noexcept = default;
    // A copy is a new object: it starts without references or weak record.
    RObject(const RObject&) noexcept {}
    RObject& operator=(const RObject&) noexcept { return *this; }
    virtual ~RObject();

    void addRef() const noexcept;
    // True when this release deleted the object.
    bool release() const noexcept;

    // The number of strong references.
    int32_t refCount() const noexcept;

    // The object's weak record, created on first use (null once the weak
    // records' pool has been torn down). A new record counts no weak
    // reference yet: RWeakPtrSharedData::acquire makes and counts it in one
    // step. The record is allocated outside the reference-count lock, so do
    // not call this while holding it.
    RWeakPtrSharedData* getWeakPtrSharedData();

    // Every reference count changes under this one lock; weak records are
    // created and detached under it too. It is the innermost lock of the
    // program apart from the pool and weak locks nested in it.
    static constinit RCriticalSection s_refCountLock;

private:
    friend class RWeakPtrSharedData;

    // Adds a reference unless the count is 0 (the object is gone or being
    // deleted); true when it added one.
    bool addRefIfLive() const noexcept;

    mutable std::atomic<int32_t> m_refCount{0};
    // Written under the reference-count lock only.
    std::atomic<RWeakPtrSharedData*> m_weakData{nullptr};
};
