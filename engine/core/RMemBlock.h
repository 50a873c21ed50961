#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/RObject.h"
#include "engine/core/RObjectPool.h"
#include "engine/core/rs_ptr.h"

// The engine's reference-counted byte block. The kinds differ only in who
// owns the bytes: RMemBlock_unsafe wraps bytes it does not own,
// RMemBlock_heap owns bytes from a heap of the heap table, RMemBlock_ref is a
// slice of another block and keeps it alive. Size and data never change
// after construction. Every kind comes from the "RMemBlock" pool.
class RMemBlock : public RObject {
public:
    uint8_t* data() const noexcept { return m_data; }
    int32_t size() const noexcept { return m_size; }

    virtual bool isHeapBlock() const { return false; }
    virtual int32_t heapIndex() const { return -1; }
    virtual bool ownsData() const { return true; }

    // A slice over [offset, offset + length) that keeps this block alive;
    // length -1 runs to the end. Null when the slice does not lie inside.
    rs_ptr<RMemBlock> makeRef(int32_t offset, int32_t length = -1);

    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }

    // The pool of every kind; its block size must be kPoolBlockSize.
    static constinit RObjectPool s_pool;
    static const int32_t kPoolBlockSize;

protected:
    RMemBlock(uint8_t* data, int32_t size) noexcept : m_size(size), m_data(data) {}

private:
    int32_t m_size;
    uint8_t* m_data;
};

// Bytes owned by someone else (static data such as the built-in package);
// they are never freed. Do not write through data() of read-only bytes.
class RMemBlock_unsafe : public RMemBlock {
public:
    RMemBlock_unsafe(const void* data, int32_t size) noexcept
        : RMemBlock(static_cast<uint8_t*>(const_cast<void*>(data)), size) {}
    bool ownsData() const override { return false; }
};

// Bytes taken from a heap of the heap table, freed to it with the block.
class RMemBlock_heap : public RMemBlock {
public:
    // max(size, 1) bytes with the alignment from heap heapIndex; the block's
    // size is the requested size. Null for a negative size or when the heap
    // gives nothing.
    static rs_ptr<RMemBlock> create(int32_t heapIndex, int32_t size, int32_t alignment = 16);
    ~RMemBlock_heap() override;

    bool isHeapBlock() const override { return true; }
    int32_t heapIndex() const override { return m_heapIndex; }

private:
    RMemBlock_heap(uint8_t* data, int32_t size, int32_t heapIndex) noexcept
        : RMemBlock(data, size), m_heapIndex(heapIndex) {}

    int32_t m_heapIndex;
};

// A slice of a parent block, holding a reference to it.
class RMemBlock_ref : public RMemBlock {
public:
    bool isHeapBlock() const override { return m_parent->isHeapBlock(); }
    int32_t heapIndex() const override { return m_parent->heapIndex(); }

private:
    friend class RMemBlock;
    RMemBlock_ref(RMemBlock* parent, uint8_t* data, int32_t size) noexcept : RMemBlock(data, size), m_parent(parent) {}

    rs_ptr<RMemBlock> m_parent;
};
