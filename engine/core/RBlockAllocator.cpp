/*
 * Carves one caller-supplied memory range into chunks laid end to end, each starting with a head
 * word that holds its size and flag bits. A request tries the quick lists, then the small bins,
 * the large bins and last the untouched top area; if all fail, the quick lists are merged back and
 * the search runs once more. Released chunks join their free neighbours and go into a bin or back
 * into the top. Bitmaps record which bins are filled, so they must change together with the lists.
 */
#include "engine/core/RBlockAllocator.h"

#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Works only for a power-of-two align: 13 with 16 gives 28 & ~15 = 16, and a multiple stays as it
// is.
uintptr_t alignUp(uintptr_t value, uintptr_t align) { return (value + align - 1) & ~(align - 1); }

}  // namespace

namespace {

// The chunk size that serves a request, or 0 when none can.
size_t chunkSizeFor(size_t request) {
    // Keeps the additions here and in takeAligned from wrapping round.
    if (request > (SIZE_MAX >> 2)) {
        return 0;
    }
    // The header is counted in before rounding: a request of 24 makes a 32-byte chunk, one of 25
    // makes 48. Anything smaller than kMinChunk is raised to it, so a request of 0 still gets a
    // real chunk.
    const size_t size = alignUp(request + RBlockAllocator::kChunkOverhead, RBlockAllocator::kAlignment);
    return size < RBlockAllocator::kMinChunk ? RBlockAllocator::kMinChunk : size;
}

}  // namespace

// Small sizes get one class for each 16-byte step. Above that, every power of two is split into
// kSubBins equal parts, picked by the bits just below the top one: 1536 has level 10 and lies
// halfway between 1024 and 2048, so it falls in the middle part.
constexpr size_t RBlockAllocator::quickClassOf(size_t chunkSize) {
    if (chunkSize < kSmallLimit) {
        return chunkSize / kAlignment;
    }
    const int level = std::bit_width(chunkSize) - 1;
    return kSmallBins + size_t(level - kFirstLargeLevel) * kSubBins +
           ((chunkSize >> (level - kSubBinBits)) & (kSubBins - 1));
}

// Built at compile time: blocks may be taken before any dynamic initialiser runs.
constinit const std::array<uint8_t, RBlockAllocator::kQuickLimit / RBlockAllocator::kAlignment> RBlockAllocator::kQuickClass =
    [] {
        std::array<uint8_t, kQuickLimit / kAlignment> table{};
        for (size_t index = 0; index < table.size(); ++index) {
            // The index is the chunk size divided by the alignment, so entry 5 describes 80-byte
            // chunks.
            table[index] = uint8_t(quickClassOf(index * kAlignment));
        }
        return table;
    }();

RBlockAllocator::RBlockAllocator(char* first, char* fence)
    : m_first(reinterpret_cast<Chunk*>(first)), m_top(m_first), m_fence(reinterpret_cast<Chunk*>(fence)) {
    // The first chunk claims a used predecessor, so merging never looks below m_first. The fence
    // is a bare header marked used that ends the walk in stats.
    m_top->head = size_t(fence - first) | kPrevInUse;
    m_fence->head = kInUse;
}

size_t RBlockAllocator::minimumCapacity() {
    // Room for the state object, rounding at both ends and two minimal chunks.
    return sizeof(RBlockAllocator) + 2 * kAlignment + 2 * kMinChunk;
}

// The allocator object is placed at the start of the range itself, so the memory must outlive it
// and needs no separate allocation. Null is returned when the range is null, too small, too large
// or wraps the address space.
RBlockAllocator* RBlockAllocator::create(void* base, size_t capacity) {
    if (!base || capacity < minimumCapacity()) {
        return nullptr;
    }
    const uintptr_t begin = reinterpret_cast<uintptr_t>(base);
    const uintptr_t end = begin + capacity;
    if (end < begin) {
        return nullptr;
    }
    const uintptr_t state = alignUp(begin, alignof(RBlockAllocator));
    // Chunk headers sit 8 bytes before a 16-aligned block.
    const uintptr_t first = alignUp(state + sizeof(RBlockAllocator) + kChunkOverhead, kAlignment) - kChunkOverhead;
    const uintptr_t fence = ((end - kChunkOverhead) & ~(kAlignment - 1)) - kChunkOverhead;
    // Checked again after rounding, which may have cost space. The upper limit ensures that the
    // level of any chunk has a row in the large bins.
    if (fence <= first || fence - first < 2 * kMinChunk ||
        (fence - first) >> (kFirstLargeLevel + kLargeLevels - 1) != 0) {
        return nullptr;
    }
    return new (reinterpret_cast<void*>(state))
        RBlockAllocator(reinterpret_cast<char*>(first), reinterpret_cast<char*>(fence));
}

// Pushes the chunk on the front of its bin and sets the matching map bits. The bin is chosen from
// the size in the head, so the head must be written first.
void RBlockAllocator::insert(Chunk* chunk) {
    const size_t size = chunk->size();
    Chunk** head;
    if (size < kSmallLimit) {
        const int index = int(size / kAlignment);
        head = &m_small[index];
        m_smallMap |= 1u << index;
    } else {
        const int level = std::bit_width(size) - 1;
        const int sub = int(size >> (level - kSubBinBits)) & (kSubBins - 1);
        const int row = level - kFirstLargeLevel;
        head = &m_large[row][sub];
        m_levelMap |= uint64_t(1) << row;
        m_subMap[row] |= uint8_t(1u << sub);
    }
    chunk->prev = nullptr;
    chunk->next = *head;
    if (*head) {
        (*head)->prev = chunk;
    }
    *head = chunk;
}

// Must run while the head still holds the size the chunk was filed under, because that size leads
// back to its bin.
void RBlockAllocator::unlink(Chunk* chunk) {
    const size_t size = chunk->size();
    if (chunk->next) {
        chunk->next->prev = chunk->prev;
    }
    // With a predecessor the chunk is not the bin's head, so the bin stays filled and the maps do
    // not change.
    if (chunk->prev) {
        chunk->prev->next = chunk->next;
        return;
    }
    if (size < kSmallLimit) {
        const int index = int(size / kAlignment);
        // A chunk without a predecessor has to be the head of its bin; anything else means damaged
        // links, and the program stops.
        if (m_small[index] != chunk) {
            corrupt("broken bin link", chunk->mem());
        }
        m_small[index] = chunk->next;
        if (!chunk->next) {
            m_smallMap &= ~(1u << index);
        }
        return;
    }
    const int level = std::bit_width(size) - 1;
    const int sub = int(size >> (level - kSubBinBits)) & (kSubBins - 1);
    const int row = level - kFirstLargeLevel;
    if (m_large[row][sub] != chunk) {
        corrupt("broken bin link", chunk->mem());
    }
    m_large[row][sub] = chunk->next;
    if (!chunk->next) {
        m_subMap[row] &= uint8_t(~(1u << sub));
        // The level bit must go with the last sub-bin: takeFromLargeBins takes the lowest bit of a
        // marked row without testing it for zero.
        if (!m_subMap[row]) {
            m_levelMap &= ~(uint64_t(1) << row);
        }
    }
}

// Marks a free chunk taken from a bin as used, giving back what it has
// beyond chunkSize when that is a chunk of its own.
void RBlockAllocator::splitUsed(Chunk* chunk, size_t chunkSize) {
    const size_t size = chunk->size();
    const size_t prevBit = chunk->head & kPrevInUse;
    if (size - chunkSize >= kMinChunk) {
        chunk->head = chunkSize | kInUse | prevBit;
        // The rest is free, so the chunk after it keeps its cleared kPrevInUse bit and finds the
        // new size in the foot.
        Chunk* rest = chunk->after(chunkSize);
        rest->head = (size - chunkSize) | kPrevInUse;
        rest->setFoot(size - chunkSize);
        insert(rest);
    } else {
        // Too little is left for a chunk, so the block gets all of it, and the next chunk must
        // learn that its predecessor is now used.
        chunk->head = size | kInUse | prevBit;
        chunk->following()->head |= kPrevInUse;
    }
}

RBlockAllocator::Chunk* RBlockAllocator::takeFromSmallBins(size_t chunkSize) {
    const int index = int(chunkSize / kAlignment);
    // Masks out bins that are too small; the lowest bit left is the tightest fit. For 48 bytes the
    // index is 3, so with bits 2 and 5 set the 80-byte bin is used. A small bin holds a single
    // size, so no size check is needed.
    const uint32_t candidates = m_smallMap & (~0u << index);
    if (!candidates) {
        return nullptr;
    }
    // The head of a bin has no predecessor: popping it needs no general unlink.
    const int found = std::countr_zero(candidates);
    Chunk* chunk = m_small[found];
    Chunk* next = chunk->next;
    m_small[found] = next;
    if (next) {
        next->prev = nullptr;
    } else {
        m_smallMap &= ~(1u << found);
    }
    splitUsed(chunk, chunkSize);
    return chunk;
}

RBlockAllocator::Chunk* RBlockAllocator::takeFromLargeBins(size_t chunkSize) {
    Chunk* found = nullptr;
    Chunk* own = nullptr;
    const int ownLevel = std::bit_width(chunkSize) - 1;
    // No bin holds chunks above the largest level: such requests only fit
    // nowhere.
    if (ownLevel - kFirstLargeLevel >= kLargeLevels) {
        return nullptr;
    }
    if (chunkSize >= kSmallLimit) {
        // The request's own bin first: its chunks are the closest fits, and
        // a run of equal requests finds its fit at the head.
        const int ownSub = int(chunkSize >> (ownLevel - kSubBinBits)) & (kSubBins - 1);
        own = m_large[ownLevel - kFirstLargeLevel][ownSub];
        if (own && own->size() >= chunkSize) {
            found = own;
        }
    }
    if (!found) {
        // Rounded up to the next bin boundary, every chunk of the bin found fits.
        size_t rounded = chunkSize < kSmallLimit ? kSmallLimit : chunkSize;
        const int exactLevel = std::bit_width(rounded) - 1;
        rounded += (size_t(1) << (exactLevel - kSubBinBits)) - 1;
        // Worked out again because rounding can carry into the next power of two: 2047 has level
        // 10 but rounds into level 11.
        const int level = std::bit_width(rounded) - 1;
        int row = level - kFirstLargeLevel;
        const int sub = int(rounded >> (level - kSubBinBits)) & (kSubBins - 1);
        if (row < kLargeLevels) {
            const uint32_t subs = m_subMap[row] & (~0u << sub);
            if (subs) {
                found = m_large[row][std::countr_zero(subs)];
            } else if (row + 1 < kLargeLevels) {
                // Nothing fits in this row, so the lowest filled row above it is taken, and in it
                // the smallest filled sub-bin.
                const uint64_t rows = m_levelMap & (~uint64_t(0) << (row + 1));
                if (rows) {
                    row = std::countr_zero(rows);
                    found = m_large[row][std::countr_zero(uint32_t(m_subMap[row]))];
                }
            }
        }
    }
    // Failing that, a chunk further down the own bin may still be large enough.
    for (Chunk* chunk = own ? own->next : nullptr; !found && chunk; chunk = chunk->next) {
        if (chunk->size() >= chunkSize) {
            found = chunk;
        }
    }
    if (!found) {
        return nullptr;
    }
    // Unlinked before the split, which rewrites the size that unlink depends on.
    unlink(found);
    splitUsed(found, chunkSize);
    return found;
}

RBlockAllocator::Chunk* RBlockAllocator::takeFromTop(size_t chunkSize) {
    const size_t topSize = m_top->size();
    // The top area always keeps room for one chunk, so it never vanishes.
    if (topSize < chunkSize || topSize - chunkSize < kMinChunk) {
        return nullptr;
    }
    Chunk* chunk = m_top;
    chunk->head = chunkSize | kInUse | (chunk->head & kPrevInUse);
    m_top = chunk->after(chunkSize);
    m_top->head = (topSize - chunkSize) | kPrevInUse;
    return chunk;
}

// Merging the quick lists is put off until a search fails. The second search runs only if
// something was merged, as otherwise it would fail in the same way.
RBlockAllocator::Chunk* RBlockAllocator::takeChunk(size_t chunkSize) {
    if (chunkSize < kQuickLimit) {
        if (Chunk* chunk = popQuick(chunkSize)) {
            return chunk;
        }
    }
    Chunk* chunk = takeChunkOnce(chunkSize);
    if (!chunk && mergeQuickLists()) {
        chunk = takeChunkOnce(chunkSize);
    }
    return chunk;
}

// Chunks on quick lists keep their in-use bit, so neighbours do not merge with them until this
// runs.
bool RBlockAllocator::mergeQuickLists() {
    bool merged = false;
    for (Chunk*& head : m_quick) {
        while (Chunk* chunk = head) {
            // The list moves on first, because releaseChunk reuses the next link when it files the
            // chunk.
            head = chunk->next;
            chunk->head &= ~kQuick;
            releaseChunk(chunk);
            merged = true;
        }
    }
    return merged;
}

RBlockAllocator::Chunk* RBlockAllocator::takeChunkOnce(size_t chunkSize) {
    Chunk* chunk = nullptr;
    if (chunkSize < kSmallLimit) {
        chunk = takeFromSmallBins(chunkSize);
    }
    if (!chunk) {
        chunk = takeFromLargeBins(chunkSize);
    }
    if (!chunk) {
        chunk = takeFromTop(chunkSize);
    }
    return chunk;
}

void* RBlockAllocator::takeSlow(size_t size) {
    const size_t chunkSize = chunkSizeFor(size);
    Chunk* chunk = chunkSize ? takeChunk(chunkSize) : nullptr;
    return chunk ? chunk->mem() : nullptr;
}

void* RBlockAllocator::alloc(size_t size) {
    void* block = take(size);
    if (block) {
        // Fills the size asked for, not the rounded-up chunk.
        fill(block, kAllocFill, size);
    }
    return block;
}

void* RBlockAllocator::allocAligned(size_t align, size_t size) {
    void* block = takeAligned(align, size);
    if (block) {
        fill(block, kAllocFill, size);
    }
    return block;
}

// Takes a chunk wide enough to hold an aligned block anywhere inside, then gives back the surplus
// before and after it. Alignments that are not powers of two are rounded up, 24 to 32, and those
// up to kAlignment need no extra work.
void* RBlockAllocator::takeAligned(size_t align, size_t size) {
    if (align > (SIZE_MAX >> 2)) {
        return nullptr;
    }
    align = std::bit_ceil(align < kAlignment ? kAlignment : align);
    if (align == kAlignment) {
        return take(size);
    }
    const size_t chunkSize = chunkSizeFor(size);
    // Room to move the block up to the boundary with a free chunk before it.
    const size_t wide = chunkSize ? chunkSizeFor(chunkSize + align + kMinChunk) : 0;
    Chunk* chunk = wide ? takeChunk(wide) : nullptr;
    if (!chunk) {
        return nullptr;
    }
    const uintptr_t mem = reinterpret_cast<uintptr_t>(chunk->mem());
    uintptr_t aligned = alignUp(mem, align);
    // The gap in front becomes a chunk of its own, so it must be empty or at least kMinChunk. With
    // 64-byte alignment and mem at 0x1030, 0x1040 leaves just 16 bytes; if that is too few, 0x1080
    // leaves 80.
    if (aligned != mem && aligned - mem < kMinChunk) {
        aligned += align;
    }
    if (aligned != mem) {
        const size_t lead = aligned - mem;
        const size_t total = chunk->size();
        Chunk* moved = chunk->after(lead);
        // The moved chunk needs a valid, used head before the lead is released, since releaseChunk
        // inspects its neighbour and clears kPrevInUse there.
        moved->head = (total - lead) | kInUse | kPrevInUse;
        chunk->head = lead | kInUse | (chunk->head & kPrevInUse);
        releaseChunk(chunk);
        chunk = moved;
    }
    const size_t total = chunk->size();
    if (total - chunkSize >= kMinChunk) {
        chunk->head = chunkSize | kInUse | (chunk->head & kPrevInUse);
        Chunk* rest = chunk->after(chunkSize);
        // Marked used because releaseChunk takes used chunks; it then joins the tail with a free
        // neighbour or the top.
        rest->head = (total - chunkSize) | kInUse | kPrevInUse;
        releaseChunk(rest);
    }
    return chunk->mem();
}

// Merges a used chunk with its free neighbours and files the result.
void RBlockAllocator::releaseChunk(Chunk* chunk) {
    size_t size = chunk->size();
    Chunk* next = chunk->following();
    if (!chunk->prevInUse()) {
        // The foot is valid only while the predecessor is free, so it is read only after that flag
        // is tested. The size and address tests come before prev is dereferenced.
        const size_t prevSize = chunk->prevFoot();
        Chunk* prev = reinterpret_cast<Chunk*>(chunk->bytes() - prevSize);
        if (prevSize < kMinChunk || prev < m_first || prev->size() != prevSize || prev->inUse()) {
            corrupt("broken free neighbour", chunk->mem());
        }
        unlink(prev);
        chunk = prev;
        size += prevSize;
    }
    // The top lies in no bin and carries no foot, so growing it needs only a new head.
    if (next == m_top) {
        m_top = chunk;
        m_top->head = (size + next->size()) | kPrevInUse;
        return;
    }
    if (!next->inUse()) {
        unlink(next);
        size += next->size();
    }
    // The chunk before is known to be used, as a free one would have been absorbed above. The foot
    // and the cleared flag let the next chunk find this one when it is released.
    chunk->head = size | kPrevInUse;
    chunk->setFoot(size);
    chunk->following()->head &= ~kPrevInUse;
    insert(chunk);
}

void RBlockAllocator::free(void* block) {
    if (!block) {
        return;
    }
    // Done before merge, because a filed chunk keeps its links and foot in its own bytes and a
    // later fill would overwrite them.
    fillFreed(block, checkFreed(block));
    merge(block);
}

size_t RBlockAllocator::usableSize(const void* block) {
    // Can exceed the size asked for: a request of 20 sits in a 32-byte chunk and reports 24.
    return block ? Chunk::of(block)->size() - kChunkOverhead : 0;
}

// Walks every chunk by its size, so the cost grows with their number. Quick-list chunks count as
// free despite their in-use bit.
RBlockAllocator::Stats RBlockAllocator::stats() const {
    Stats stats;
    for (Chunk* chunk = m_first; chunk != m_fence; chunk = chunk->following()) {
        stats.total += chunk->size();
        if (!chunk->inUse() || chunk->quick()) {
            stats.free += chunk->size();
        }
    }
    // Adds the header of the fence, so an empty heap reports 8 bytes used.
    stats.total += kChunkOverhead;
    stats.used = stats.total - stats.free;
    return stats;
}

// Does not return, so callers run on only with links that passed their checks.
void RBlockAllocator::corrupt(const char* what, const void* block) {
    std::fprintf(stderr, "RBlockAllocator: %s (%p)\n", what, block);
    std::abort();
}
