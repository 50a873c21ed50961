#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

// The memory of one parsed text document: its strings, arrays and tables
// are carved from a few large chunks instead of taking a heap block each.
// The arena counts the storages in it that are still alive (and one hold of
// the parser while it fills them); the last of them to die frees every
// chunk, so a value copied out of its document keeps the arena alive after
// the root is gone. The count is atomic, so values of one document that
// share no storage may live and die on different threads, as they could
// when each storage was its own heap block.
class RJsonArena {
public:
    // An arena with one hold, whose first chunk holds about sizeHint bytes.
    static RJsonArena* create(size_t sizeHint);
    RJsonArena(const RJsonArena&) = delete;
    RJsonArena& operator=(const RJsonArena&) = delete;

    // 8-aligned bytes; throws std::bad_alloc when no memory is left.
    void* allocate(size_t bytes)
    {
        bytes = (bytes + 7) & ~size_t(7);
        if (bytes > m_left)
            return grow(bytes);
        void* p = m_next;
        m_next += bytes;
        m_left -= bytes;
        return p;
    }
    // One more storage lives in the arena / one has died.
    void hold() { m_live.fetch_add(1, std::memory_order_relaxed); }
    void drop()
    {
        if (m_live.fetch_sub(1, std::memory_order_acq_rel) == 1)
            destroy();
    }

    // The parser is done: it drops its hold. From then on, as long as no
    // storage in the arena is shared or changed, the root container is the
    // only way into every storage, so when it dies the whole arena can go
    // at once instead of storage by storage.
    void close()
    {
        m_open.store(false, std::memory_order_relaxed);
        drop();
    }
    // A storage was shared, or a container changed.
    void touch() { m_touched.store(true, std::memory_order_relaxed); }
    // Frees the arena with its dying root container when nothing else can
    // reach it; false when each storage must be released on its own.
    bool freeWithRoot()
    {
        if (m_open.load(std::memory_order_relaxed) || m_touched.load(std::memory_order_relaxed))
            return false;
        destroy();
        return true;
    }

private:
    struct Chunk;
    RJsonArena() = default;
    ~RJsonArena() = default;
    void* grow(size_t bytes);
    void destroy();

    Chunk* m_chunks = nullptr;
    uint8_t* m_next = nullptr;
    size_t m_left = 0;
    size_t m_chunkSize = 0;
    std::atomic<int64_t> m_live{1};
    std::atomic<bool> m_open{true};
    std::atomic<bool> m_touched{false};
};

// A standard-container allocator over an arena, or over the heap when it
// has none. Arena blocks are freed with their arena, never one by one.
template <typename T>
class RJsonArenaAllocator {
public:
    using value_type = T;

    explicit RJsonArenaAllocator(RJsonArena* arena = nullptr) noexcept : m_arena(arena) {}
    template <typename U>
    RJsonArenaAllocator(const RJsonArenaAllocator<U>& other) noexcept : m_arena(other.arena())
    {
    }

    T* allocate(size_t count)
    {
        return static_cast<T*>(m_arena ? m_arena->allocate(count * sizeof(T)) : ::operator new(count * sizeof(T)));
    }
    void deallocate(T* block, size_t) noexcept
    {
        if (!m_arena)
            ::operator delete(block);
    }
    RJsonArena* arena() const noexcept { return m_arena; }

    template <typename U>
    bool operator==(const RJsonArenaAllocator<U>& other) const noexcept
    {
        return m_arena == other.arena();
    }

private:
    RJsonArena* m_arena;
};
