#include "engine/core/RHeapTable.h"

#include <bit>
#include <cstdint>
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

// The table and its heaps live in static storage, so setting them up
// allocates nothing but the heaps' blocks.
struct TableStorage {
    std::optional<RFixedSizeHeap> fixed[kFixedHeapCount];
    std::optional<RFreeSizeHeap> secret;
    void* rawBlocks[kFixedHeapCount] = {};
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

void* RHeapTable::allocFromTable(RHeapTable* table, int index, size_t size, size_t align) {
    RHeap* heap = table && table->m_initialised ? table->heap(index) : nullptr;
    return heap ? heap->alloc(size, align) : fallbackAlloc(size, align);
}

void RHeapTable::freeToTable(RHeapTable* table, int index, void* block) {
    if (!block || RSystem::isTerminated()) {
        return;
    }
    RHeap* heap = table && table->m_initialised ? table->heap(index) : nullptr;
    if (heap && heap->freeOwned(block)) {
        return;
    }
    // Once a table has been torn down, a block may lie in a released heap;
    // before that, every block outside the heap's range is a fallback block
    // (free-size heap blocks carry the same back-pointer).
    if (!wasTornDown()) {
        fallbackFree(block);
    }
}

void* RHeapTable::engineMalloc(size_t size) { return engineMallocAligned(size, kDefaultAlignment); }

#if QX_ENGINE_HEAPS

void* RHeapTable::engineMallocAligned(size_t size, size_t align) {
    RHeapTable* table = instance();
    RHeap* main = table && table->m_initialised ? table->m_heaps[kMain] : nullptr;
    if (main && main->isUsable()) {
        return main->alloc(size, align);
    }
    return fallbackAlloc(size, align);
}

void RHeapTable::engineFree(void* block) { freeToTable(instance(), kMain, block); }

void* RHeapTable::allocFrom(int index, size_t size, size_t align) {
    return allocFromTable(instance(), index, size, align);
}

void RHeapTable::freeTo(int index, void* block) { freeToTable(instance(), index, block); }

#else

void* RHeapTable::engineMallocAligned(size_t size, size_t align) { return plainAlloc(size, align); }

void RHeapTable::engineFree(void* block) { std::free(block); }

void* RHeapTable::allocFrom(int, size_t size, size_t align) { return plainAlloc(size, align); }

void RHeapTable::freeTo(int, void* block) { std::free(block); }

#endif

void* RHeapTable::allocDefault(size_t size) { return allocFrom(kMain, size, kDefaultAlignment); }

void RHeapTable::freeDefault(void* block) { freeTo(kMain, block); }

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
    table.m_initialised = false;
    s_instance.store(&table, std::memory_order_release);
    for (int i = 0; i < kFixedHeapCount; ++i) {
        s.fixed[i].emplace(names[i]);
    }
    s.secret.emplace("Secret/PC-Only");
    for (RHeap*& entry : table.m_heaps) {
        entry = nullptr;
    }
    table.m_initialised = true;
    for (int i = 0; i < kFixedHeapCount; ++i) {
        void* base = reinterpret_cast<void*>(alignUp(reinterpret_cast<uintptr_t>(s.rawBlocks[i]), kBlockAlignment));
        s.fixed[i]->attachBlock(indexes[i], base, blockSizes[i]);
    }
    s.secret->activate();
    table.m_heaps[kMain] = &*s.fixed[0];
    table.m_heaps[kDevice] = &*s.fixed[1];
    table.m_heaps[kBgm] = &*s.fixed[2];
    table.m_heaps[kDeviceAlias] = &*s.fixed[1];
    table.m_heaps[kScript] = &*s.fixed[3];
    table.m_heaps[kSecret] = &*s.secret;
    return true;
}

void RHeapTable::tearDown() {
    RHeapTable* table = instance();
    if (!table) {
        return;
    }
    s_tornDown.store(true, std::memory_order_release);
    // The alias entry finds its heap already detached through index 1.
    for (RHeap* heap : table->m_heaps) {
        if (heap && heap->isAttached()) {
            heap->detach();
            heap->setAttached(false);
        }
    }
    for (RHeap*& entry : table->m_heaps) {
        entry = nullptr;
    }
    table->m_initialised = false;
    // The blocks stay reserved until the process ends: the libraries' static
    // objects still hold memory in them and read it in their destructors
    // after main returns, and engine frees are no-ops from now on.
    TableStorage& s = storage();
    for (void*& raw : s.rawBlocks) {
        raw = nullptr;
    }
    for (auto& heap : s.fixed) {
        heap.reset();
    }
    s.secret.reset();
    s_instance.store(nullptr, std::memory_order_release);
}
