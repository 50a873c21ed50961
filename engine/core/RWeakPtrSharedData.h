#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/RCriticalSection.h"
#include "engine/core/RObjectPool.h"

class RObject;

// The record behind weak pointers: it outlives its object, and the last
// weak pointer that lets go of it frees it. Records come from the pool
// "RWeakPtrSharedData" once it is initialised, else from the default heap.
// Once the pool has been torn down (at exit) weak operations change nothing.
class RWeakPtrSharedData {
public:
    // Finds or creates the record of target and counts one weak reference
    // on it. Null for a null target or after the pool was torn down.
    static RWeakPtrSharedData* acquire(RObject* target);
    // Counts one more weak reference on a record already held.
    void addWeak();
    // Drops one weak reference; the last frees the record and, when the
    // object still lives, leaves the object without one.
    void release();

    // The object with one strong reference added for the caller while it
    // has strong references, else null (gone, or its last reference is being
    // released). The target is read under the reference-count lock, which
    // its base destructor takes to clear it, and the reference is added only
    // to a count that is not 0.
    RObject* lockTarget() const;

    // Read under the reference-count lock (tests).
    int32_t weakCount() const;
    RObject* target() const;

    // Guards every weakCount and the clearing of target; always taken inside
    // the reference-count lock.
    static constinit RCriticalSection s_weakLock;
    static constinit RObjectPool s_pool;

    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }

private:
    friend class RObject;

    explicit RWeakPtrSharedData(RObject* object) noexcept : m_target(object) {}
    static bool poolUsable();
    // The target's record, made when it has none; with countOne the record
    // gains a weak reference under the same hold of the count lock.
    static RWeakPtrSharedData* recordOf(RObject& target, bool countOne);
    // Clears the target of the object's record (from the object's base
    // destructor, under the reference-count lock).
    static void detachObject(RObject& object);

    RObject* m_target;
    int32_t m_weakCount = 0;
};
