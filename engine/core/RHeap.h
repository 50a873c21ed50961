#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/RCriticalSection.h"
#include "engine/core/RHeapStats.h"

// A heap of the heap table. Each heap serialises its operations with its own
// recursive lock.
class RHeap {
public:
    static constexpr size_t kNameCapacity = 16;

    // Keeps at most 15 characters of the name.
    explicit RHeap(const char* name);
    virtual ~RHeap() = default;
    RHeap(const RHeap&) = delete;
    RHeap& operator=(const RHeap&) = delete;

    virtual void* alloc(size_t size, size_t align) = 0;
    // alloc, telling the null of a heap without its block (detached by the
    // table's tear-down while the caller was on its way in) from the null of
    // a full heap: detached is true for the first.
    virtual void* allocAttached(size_t size, size_t align, bool& detached) {
        detached = false;
        return alloc(size, align);
    }
    // A null block is ignored.
    virtual void free(void* block) = 0;
    // Null from heaps that cannot resize.
    virtual void* realloc(void* block, size_t size, size_t align);
    virtual void* allocForward(size_t size, size_t align) { return alloc(size, align); }
    // True when the heap may serve the default allocations.
    virtual bool isUsable() const { return false; }
    // The address range of the heap's own block; empty for heaps without one.
    virtual uintptr_t rangeBegin() const { return 0; }
    virtual uintptr_t rangeEnd() const { return 0; }
    virtual void getStats(RHeapStats& out) const { out = RHeapStats(); }
    // Frees the block when it lies in the heap's own block, in one hold of
    // the lock; false (and nothing done) otherwise.
    virtual bool freeOwned(void*) { return false; }
    virtual void onAttach() {}
    virtual void detach() {}

    bool contains(const void* block) const;
    const char* name() const { return m_name; }
    bool isAttached() const;
    void setAttached(bool attached);

protected:
    mutable RCriticalSection m_lock;

private:
    bool m_attached = false;
    char m_name[kNameCapacity];
};
