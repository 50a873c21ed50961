#include "engine/core/RHeapTable.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>

#include "engine/core/RFixedSizeHeap.h"
#include "engine/core/RFreeSizeHeap.h"
#include "engine/core/RSystem.h"

std::atomic<RHeapTable*> RHeapTable::s_instance{nullptr};
std::atomic<bool> RHeapTable::s_tornDown{false};

namespace {

constexpr size_t kBlockAlignment = 128;
constexpr int kFixedHeapCount = 4;

uintptr_t alignUp(uintptr_t value, uintptr_t align) { return (value + align - 1) & ~(align - 1); }

size_t effectiveAlignment(size_t align) {
    return std::bit_ceil(align < RHeapTable::kDefaultAlignment ? RHeapTable::kDefaultAlignment : align);
}

// Blocks of torn-down tables whose ranges are kept: room for this many
// set-ups of the table; past it frees outside the heaps stay no-ops.
constexpr size_t kMaxRetiredBlocks = 16 * kFixedHeapCount;

struct RetiredBlock {
    uintptr_t begin;
    uintptr_t end;
};

// The table and its heaps live in static storage, so setting them up
// allocates nothing but the heaps' blocks. The heaps are made once and
// reused by every later set-up.
struct TableStorage {
    std::optional<RFixedSizeHeap> fixed[kFixedHeapCount];
    std::optional<RFreeSizeHeap> secret;
    void* rawBlocks[kFixedHeapCount] = {};
    // Written by the main routine only; entries below retiredCount never
    // change again.
    RetiredBlock retired[kMaxRetiredBlocks] = {};
    std::atomic<size_t> retiredCount{0};
    bool retiredFull = false;
};

// Never destroyed: frees during the static destructors still find it.
TableStorage& storage() {
    alignas(TableStorage) static unsigned char bytes[sizeof(TableStorage)];
    static TableStorage* s = new (bytes) TableStorage;
    return *s;
}

#if !QX_ENGINE_HEAPS
void* plainAlloc(size_t size, size_t align) {
    align = effectiveAlignment(align);
    if (align <= RHeapTable::kDefaultAlignment) {
        return std::malloc(size ? size : 1);
    }
    if (size > SIZE_MAX - align) {
        return nullptr;
    }
    return std::aligned_alloc(align, alignUp(size ? size : 1, align));
}
#endif

}  // namespace

void* RHeapTable::fallbackAlloc(size_t size, size_t align) {
    align = effectiveAlignment(align);
    const size_t extra = sizeof(void*) + align - 1;
    if (size > SIZE_MAX - extra) {
        return nullptr;
    }
    void* raw = std::malloc(size + extra);
    if (!raw) {
        return nullptr;
    }
    const uintptr_t block = (reinterpret_cast<uintptr_t>(raw) + extra) & ~(uintptr_t(align) - 1);
    reinterpret_cast<void**>(block)[-1] = raw;
    return reinterpret_cast<void*>(block);
}

void RHeapTable::fallbackFree(void* block) {
    if (block) {
        std::free(static_cast<void**>(block)[-1]);
    }
}

bool RHeapTable::inRetiredBlock(const void* block) {
    const TableStorage& s = storage();
    const auto address = reinterpret_cast<uintptr_t>(block);
    const size_t count = s.retiredCount.load(std::memory_order_acquire);
    for (size_t i = 0; i < count; ++i) {
        if (address >= s.retired[i].begin && address < s.retired[i].end) {
            return true;
        }
    }
    return false;
}

void* RHeapTable::allocFromTable(RHeapTable* table, int index, size_t size, size_t align) {
    // A heap that the tear-down detached after it was taken from the table
    // is as missing as one the table no longer lists.
    if (RHeap* heap = table && table->isInitialised() ? table->heap(index) : nullptr) {
        bool detached = false;
        void* block = heap->allocAttached(size, align, detached);
        if (!detached) {
            return block;
        }
    }
    return fallbackAlloc(size, align);
}

void RHeapTable::freeToTable(RHeapTable* table, int index, void* block) {
    if (!block || RSystem::isTerminated()) {
        return;
    }
    if (table && table->isInitialised()) {
        RHeap* named = table->heap(index);
        if (named && named->freeOwned(block)) {
            return;
        }
        // A block freed through another heap's number goes back to the heap
        // whose block holds it.
        for (int i = 0; i < kHeapCount; ++i) {
            RHeap* other = table->heap(i);
            if (other && other != named && other->freeOwned(block)) {
                return;
            }
        }
    }
    // Blocks of a torn-down table's heaps stay where they are; until a new
    // table is up every block may be one. Any other block outside the heaps
    // is a fallback block (free-size heap blocks carry the same
    // back-pointer).
    if (!wasTornDown() && !inRetiredBlock(block)) {
        fallbackFree(block);
    }
}

void* RHeapTable::engineMalloc(size_t size) { return engineMallocAligned(size, kDefaultAlignment); }

#if QX_ENGINE_HEAPS

void* RHeapTable::engineMallocAligned(size_t size, size_t align) {
    RHeapTable* table = instance();
    RHeap* main = table && table->isInitialised() ? table->heap(kMain) : nullptr;
    bool detached = false;
    if (main && main->isUsable()) {
        if (void* block = main->allocAttached(size, align, detached)) {
            return block;
        }
        // The libraries in the process cannot live with a failing new: serve
        // them from the C runtime heap; frees find the block by its address.
        static std::atomic<bool> reported{false};
        if (!detached && !reported.exchange(true, std::memory_order_relaxed)) {
            std::fprintf(stderr, "RHeapTable: heap \"%s\" exhausted, allocating from the C runtime heap\n",
                         main->name());
        }
    }
    return fallbackAlloc(size, align);
}

void RHeapTable::engineFree(void* block) { freeToTable(instance(), kMain, block); }

void* RHeapTable::allocFrom(int index, size_t size, size_t align) {
    return allocFromTable(instance(), index, size, align);
}

void RHeapTable::freeTo(int index, void* block) { freeToTable(instance(), index, block); }

void* RHeapTable::allocDefault(size_t size) { return allocFromTable(instance(), kMain, size, kDefaultAlignment); }

void RHeapTable::freeDefault(void* block) { freeToTable(instance(), kMain, block); }

#else

void* RHeapTable::engineMallocAligned(size_t size, size_t align) { return plainAlloc(size, align); }

void RHeapTable::engineFree(void* block) { std::free(block); }

void* RHeapTable::allocFrom(int, size_t size, size_t align) { return plainAlloc(size, align); }

void RHeapTable::freeTo(int, void* block) { std::free(block); }

void* RHeapTable::allocDefault(size_t size) { return plainAlloc(size, kDefaultAlignment); }

void RHeapTable::freeDefault(void* block) { std::free(block); }

#endif


bool RHeapTable::setUp(const RHeapBlockSizes& sizes) {
    static RHeapTable table;
    if (instance()) {
        return false;
    }
    TableStorage& s = storage();
    const size_t blockSizes[kFixedHeapCount] = {sizes.main, sizes.device, sizes.bgm, sizes.script};
    const char* names[kFixedHeapCount] = {"Main", "Device Heap", "BGM", "Script"};
    const int indexes[kFixedHeapCount] = {kMain, kDevice, kBgm, kScript};
    for (int i = 0; i < kFixedHeapCount; ++i) {
        s.rawBlocks[i] = blockSizes[i] <= SIZE_MAX - kBlockAlignment ? std::malloc(blockSizes[i] + kBlockAlignment)
                                                                      : nullptr;
        if (!s.rawBlocks[i]) {
            for (int j = 0; j < i; ++j) {
                std::free(s.rawBlocks[j]);
                s.rawBlocks[j] = nullptr;
            }
            return false;
        }
    }
    table.m_initialised.store(false, std::memory_order_release);
    s_instance.store(&table, std::memory_order_release);
    for (int i = 0; i < kFixedHeapCount; ++i) {
        if (!s.fixed[i]) {
            s.fixed[i].emplace(names[i]);
        }
    }
    if (!s.secret) {
        s.secret.emplace("Secret/PC-Only");
    }
    for (std::atomic<RHeap*>& entry : table.m_heaps) {
        entry.store(nullptr, std::memory_order_release);
    }
    for (int i = 0; i < kFixedHeapCount; ++i) {
        void* base = reinterpret_cast<void*>(alignUp(reinterpret_cast<uintptr_t>(s.rawBlocks[i]), kBlockAlignment));
        s.fixed[i]->attachBlock(indexes[i], base, blockSizes[i]);
    }
    s.secret->activate();
    table.m_heaps[kMain].store(&*s.fixed[0], std::memory_order_release);
    table.m_heaps[kDevice].store(&*s.fixed[1], std::memory_order_release);
    table.m_heaps[kBgm].store(&*s.fixed[2], std::memory_order_release);
    table.m_heaps[kDeviceAlias].store(&*s.fixed[1], std::memory_order_release);
    table.m_heaps[kScript].store(&*s.fixed[3], std::memory_order_release);
    table.m_heaps[kSecret].store(&*s.secret, std::memory_order_release);
    // Frees outside the new heaps are fallback blocks again, unless the
    // blocks of an earlier table could not all be remembered.
    s_tornDown.store(s.retiredFull, std::memory_order_release);
    table.m_initialised.store(true, std::memory_order_release);
    return true;
}

void RHeapTable::tearDown() {
    RHeapTable* table = instance();
    if (!table) {
        return;
    }
    TableStorage& s = storage();
    // Remembered before the heaps forget them, so that a free racing the
    // detach never takes such a block for a fallback block.
    for (auto& heap : s.fixed) {
        if (!heap || !heap->isAttached() || heap->rangeBegin() == 0) {
            continue;
        }
        const size_t count = s.retiredCount.load(std::memory_order_relaxed);
        if (count == kMaxRetiredBlocks) {
            s.retiredFull = true;
            continue;
        }
        s.retired[count] = {heap->rangeBegin(), heap->rangeEnd()};
        s.retiredCount.store(count + 1, std::memory_order_release);
    }
    s_tornDown.store(true, std::memory_order_release);
    table->m_initialised.store(false, std::memory_order_release);
    // The alias entry finds its heap already detached through index 1.
    for (std::atomic<RHeap*>& entry : table->m_heaps) {
        RHeap* heap = entry.load(std::memory_order_acquire);
        if (heap && heap->isAttached()) {
            heap->detach();
            heap->setAttached(false);
        }
    }
    for (std::atomic<RHeap*>& entry : table->m_heaps) {
        entry.store(nullptr, std::memory_order_release);
    }
    // The blocks stay reserved until the process ends: the libraries' static
    // objects still hold memory in them and read it in their destructors
    // after main returns, and engine frees are no-ops from now on.
    for (void*& raw : s.rawBlocks) {
        raw = nullptr;
    }
    s_instance.store(nullptr, std::memory_order_release);
}
