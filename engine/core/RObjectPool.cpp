#include "engine/core/RObjectPool.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/RHeapTable.h"
#include "engine/core/RScopedLock.h"

namespace {

size_t alignUp(size_t value, size_t align) { return (value + align - 1) & ~(align - 1); }

// The tag of a block from the default heap; pool blocks carry their pool.
constexpr void* kDefaultHeapTag = nullptr;

}  // namespace

RObjectPool::~RObjectPool() { freeAll(); }

bool RObjectPool::init(const char* name, int32_t mode, int32_t blockSize, int32_t blocksPerChunk) {
    {
        RScopedLock hold(m_lock);
        // A second init starts over rather than leak the chunks it had.
        freeAll();
        std::strncpy(m_name, name ? name : "", kNameCapacity - 1);
        m_name[kNameCapacity - 1] = '\0';
        m_initialised = true;
        m_released = false;
        ++m_generation;
        m_noGrowth = mode == kModeNoGrowth;
        m_heapIndex = 0;
        m_blockSize = blockSize > 0 ? blockSize : 1;
        m_blocksPerChunk = blocksPerChunk > 0 ? blocksPerChunk : 1;
        m_chunks = nullptr;
        m_chunkCount = 0;
        m_liveBlocks = 0;
        m_free = nullptr;
    }
    return grow();
}

size_t RObjectPool::strideLocked() const { return kHeaderSize + alignUp(size_t(m_blockSize), kAlignment); }

size_t RObjectPool::stride() const {
    RScopedLock hold(m_lock);
    return strideLocked();
}

bool RObjectPool::grow() {
#if QX_ENGINE_HEAPS
    size_t stride;
    int32_t blocksPerChunk;
    uintptr_t generation;
    {
        RScopedLock hold(m_lock);
        if (!m_initialised) {
            return false;
        }
        stride = strideLocked();
        blocksPerChunk = m_blocksPerChunk;
        generation = m_generation;
    }
    // Allocated without the pool's lock: an exhausted heap waits running the
    // caller's tasks, and those, or threads they wait for, may need the pool.
    auto* chunk = static_cast<char*>(
        RHeapTable::allocFrom(m_heapIndex, kHeaderSize + stride * size_t(blocksPerChunk), kAlignment));
    if (!chunk) {
        return false;
    }
    RScopedLock hold(m_lock);
    if (!m_initialised || m_generation != generation) {
        // Torn down or started over meanwhile: the chunk no longer fits.
        RHeapTable::freeTo(m_heapIndex, chunk);
        return m_initialised;
    }
    *reinterpret_cast<void**>(chunk) = m_chunks;
    m_chunks = chunk;
    // Threaded in address order so that the first node is handed out first.
    Node* next = m_free;
    for (int32_t i = blocksPerChunk - 1; i >= 0; --i) {
        auto* node = reinterpret_cast<Node*>(chunk + kHeaderSize + stride * size_t(i));
        node->link = next;
        next = node;
    }
    m_free = next;
#else
    RScopedLock hold(m_lock);
    if (!m_initialised) {
        return false;
    }
#endif
    ++m_chunkCount;
    return true;
}

// Inline into both callers: their every call runs it.
[[gnu::always_inline]] inline void* RObjectPool::takeNode(size_t size, bool& served) {
    // The pool's lock is not held while it grows (see grow), so the state is
    // looked at afresh after every growth.
    for (;;) {
        {
            RScopedLock hold(m_lock);
            served = m_initialised && size <= size_t(m_blockSize);
            if (!served) {
                return nullptr;
            }
#if QX_ENGINE_HEAPS
            if (m_free) {
                Node* node = m_free;
                m_free = static_cast<Node*>(node->link);
                return handOutLocked(node);
            }
#else
            if (m_liveBlocks < m_chunkCount * m_blocksPerChunk) {
                // Plain malloc never waits, so it may run under the lock.
                auto* node = static_cast<Node*>(RHeapTable::allocDefault(strideLocked()));
                return node ? handOutLocked(node) : nullptr;
            }
#endif
            if (m_noGrowth) {
                return nullptr;
            }
        }
        if (!grow()) {
            RScopedLock hold(m_lock);
            // Refused by the heap; a pool torn down meanwhile serves no more.
            if (m_initialised) {
                return nullptr;
            }
        }
    }
}

[[gnu::always_inline]] inline void* RObjectPool::handOutLocked(Node* node) {
    ++m_liveBlocks;
    node->link = this;
    node->generation = m_generation;
    return reinterpret_cast<char*>(node) + kHeaderSize;
}

void* RObjectPool::alloc() {
    bool served = false;
    return takeNode(0, served);
}

void RObjectPool::freeAll() {
    RScopedLock hold(m_lock);
    if (!m_initialised) {
        return;
    }
#if QX_ENGINE_HEAPS
    // Blocks still in use keep their chunks, which then stay allocated until
    // the process ends: their release reads the header in front of them.
    while (m_chunks && m_liveBlocks == 0) {
        void* previous = *static_cast<void**>(m_chunks);
        RHeapTable::freeTo(m_heapIndex, m_chunks);
        m_chunks = previous;
    }
    m_chunks = nullptr;
#endif
    m_initialised = false;
    m_released = true;
    m_free = nullptr;
    m_chunkCount = 0;
    m_liveBlocks = 0;
    m_blockSize = 0;
}

void* RObjectPool::newBlock(size_t size) {
    bool served = false;
    void* block = takeNode(size, served);
    if (served) {
        return block;
    }
    char* raw = static_cast<char*>(RHeapTable::allocDefault(kHeaderSize + size));
    if (!raw) {
        return nullptr;
    }
    *reinterpret_cast<void**>(raw) = kDefaultHeapTag;
    return raw + kHeaderSize;
}

void RObjectPool::releaseBlock(void* block) {
    if (!block) {
        return;
    }
    auto* node = reinterpret_cast<Node*>(static_cast<char*>(block) - kHeaderSize);
    if (node->link == kDefaultHeapTag) {
        RHeapTable::freeDefault(node);
        return;
    }
    if (node->link != this) {
        // A block of another pool, or a corrupt header: listing it here would
        // corrupt the free list.
        std::abort();
    }
    RScopedLock hold(m_lock);
    const bool current = m_initialised && node->generation == m_generation;
    if (current) {
        --m_liveBlocks;
    }
#if QX_ENGINE_HEAPS
    // A block that outlived freeAll stays in its kept chunk.
    if (current) {
        node->link = m_free;
        m_free = node;
    }
#else
    RHeapTable::freeDefault(node);
#endif
}

bool RObjectPool::isInitialised() const {
    RScopedLock hold(m_lock);
    return m_initialised;
}

bool RObjectPool::isReleased() const {
    RScopedLock hold(m_lock);
    return m_released;
}

int32_t RObjectPool::blockSize() const {
    RScopedLock hold(m_lock);
    return m_blockSize;
}

int32_t RObjectPool::blocksPerChunk() const {
    RScopedLock hold(m_lock);
    return m_blocksPerChunk;
}

int32_t RObjectPool::chunkCount() const {
    RScopedLock hold(m_lock);
    return m_chunkCount;
}
