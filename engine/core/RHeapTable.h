#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

class RHeap;
class RFixedSizeHeap;
class RFreeSizeHeap;

// Block sizes of the fixed-size heaps that RHeapTable::setUp reserves.
struct RHeapBlockSizes {
    size_t main = size_t(256) << 20;
    size_t device = size_t(1) << 30;
    size_t bgm = size_t(48) << 20;
    size_t script = size_t(2) << 20;
};

// The process-wide table of heaps by heap number. Before the table is set up
// (static initialisers, early start-up) every engine allocation is a
// fallback block from the C runtime heap carrying its raw pointer in the
// word in front of it; while the table is up they come from heap 0 "Main";
// once it has been torn down they are fallback blocks again and engine
// frees do nothing, as a block may then lie in a released heap.
//
// With the engine heaps off (QX_ENGINE_HEAPS 0) every allocation entry below
// is plain malloc/free so that memory tools see each block; the table and its
// heaps are still built, for the queries.
class RHeapTable {
public:
    static constexpr int kHeapCount = 16;
    static constexpr int kMain = 0;
    static constexpr int kDevice = 1;
    static constexpr int kBgm = 2;
    static constexpr int kDeviceAlias = 3;
    static constexpr int kScript = 8;
    static constexpr int kSecret = 15;
    // What every allocation without an explicit alignment gets.
    static constexpr size_t kDefaultAlignment = 16;

    // The start-up steps of the main routine: points the process-wide table
    // pointer at the table, constructs the heaps by name, reserves their
    // blocks, attaches them and fills the entries. False (and nothing set
    // up) when a block cannot be reserved or a table is already up.
    static bool setUp(const RHeapBlockSizes& sizes = RHeapBlockSizes());
    // The shutdown steps: detaches every attached heap, clears the entries
    // and clears the table pointer. The heaps' blocks stay reserved until
    // the process ends, as objects of the libraries still live in them, and
    // so do the heap objects, as a foreign thread may still be inside one
    // (a later setUp attaches them again). RSystem::shutdown, called after
    // it, sets the shut-down flag.
    static void tearDown();

    // The table while it is set up, else null.
    static RHeapTable* instance() { return s_instance.load(std::memory_order_acquire); }
    // True from tearDown until the next setUp; engine frees then do nothing.
    static bool wasTornDown() { return s_tornDown.load(std::memory_order_acquire); }

    // Foreign threads allocate through the table while the main routine
    // sets it up and tears it down, so both are published atomically.
    bool isInitialised() const { return m_initialised.load(std::memory_order_acquire); }
    RHeap* heap(int index) const {
        return index >= 0 && index < kHeapCount ? m_heaps[index].load(std::memory_order_acquire) : nullptr;
    }

    // The replaced global operator new and delete. When heap 0 cannot serve
    // a request, engineMalloc takes a fallback block (and says so once on
    // stderr), as the libraries in the process expect new to succeed; it
    // never throws and answers null only when the C runtime heap fails too.
    static void* engineMalloc(size_t size);
    static void* engineMallocAligned(size_t size, size_t align);
    static void engineFree(void* block);

    // Heap 0, or the fallback when the table or heap 0 is not there.
    static void* allocDefault(size_t size);
    static void freeDefault(void* block);
    // The heap of that number, or the fallback when it is not there. A free
    // goes to the heap whose block holds it, whatever the index, else to the
    // fallback path.
    static void* allocFrom(int index, size_t size, size_t align);
    static void freeTo(int index, void* block);

    // Fallback blocks: from the C runtime heap with the raw pointer in the
    // word before the block. Null when the C runtime heap fails.
    static void* fallbackAlloc(size_t size, size_t align);
    static void fallbackFree(void* block);

private:
    RHeapTable() = default;
    static void* allocFromTable(RHeapTable* table, int index, size_t size, size_t align);
    static void freeToTable(RHeapTable* table, int index, void* block);
    // True when the block lies in the block of a heap of a torn-down table.
    static bool inRetiredBlock(const void* block);

    std::atomic<bool> m_initialised{false};
    std::atomic<RHeap*> m_heaps[kHeapCount] = {};

    static std::atomic<RHeapTable*> s_instance;
    static std::atomic<bool> s_tornDown;
};
