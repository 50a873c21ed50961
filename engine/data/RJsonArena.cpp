#include "engine/data/RJsonArena.h"

#include <algorithm>
#include <new>

struct RJsonArena::Chunk {
    Chunk* next;
    size_t size;
};

namespace {

// Chunks stay small enough for the heap to hand back memory it has just
// taken back, instead of fresh pages from the system.
constexpr size_t kFirstChunk = 4096;
constexpr size_t kLargestChunk = 64 * 1024;

// The usable bytes of a chunk start after its header, 8-aligned.
constexpr size_t kChunkHeader = (sizeof(void*) * 2 + 7) & ~size_t(7);

} // namespace

RJsonArena* RJsonArena::create(size_t sizeHint)
{
    // The arena lives at the start of its first chunk.
    const size_t size = std::clamp(sizeHint, kFirstChunk, kLargestChunk);
    uint8_t* raw = static_cast<uint8_t*>(::operator new(kChunkHeader + size));
    Chunk* chunk = new (raw) Chunk{nullptr, size};
    uint8_t* body = raw + kChunkHeader;
    RJsonArena* arena = new (body) RJsonArena;
    const size_t self = (sizeof(RJsonArena) + 7) & ~size_t(7);
    arena->m_chunks = chunk;
    arena->m_next = body + self;
    arena->m_left = size - self;
    arena->m_chunkSize = size;
    return arena;
}

void* RJsonArena::grow(size_t bytes)
{
    // Chunks grow geometrically, so that a large document takes few.
    m_chunkSize = std::min(m_chunkSize * 2, kLargestChunk);
    const size_t size = std::max(m_chunkSize, bytes);
    uint8_t* raw = static_cast<uint8_t*>(::operator new(kChunkHeader + size));
    // The first chunk holds the arena itself: new chunks go after it.
    Chunk* chunk = new (raw) Chunk{m_chunks->next, size};
    m_chunks->next = chunk;
    m_next = raw + kChunkHeader + bytes;
    m_left = size - bytes;
    return raw + kChunkHeader;
}

void RJsonArena::destroy()
{
    Chunk* first = m_chunks;
    for (Chunk* c = first->next; c;) {
        Chunk* next = c->next;
        ::operator delete(c);
        c = next;
    }
    this->~RJsonArena();
    ::operator delete(first);
}
