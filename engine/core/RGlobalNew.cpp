// The global allocation and deallocation functions of the program, served
// by the engine heaps. They serve every C++ library in the process too.
// With the engine heaps off they are not replaced, so that memory tools see
// the runtime's own.

#include <cstddef>
#include <new>

#include "engine/core/RHeapTable.h"

#if QX_ENGINE_HEAPS

namespace {

// Retries until a block is found, the handler throws, or no handler is installed. A size of 0 is
// raised to 1 so that even an empty request asks for real storage.
void* allocateOrThrow(size_t size, size_t align) {
    for (;;) {
        if (void* block = RHeapTable::engineMallocAligned(size ? size : 1, align)) {
            return block;
        }
        // Read afresh on each pass, since a handler may install another one or remove itself; with
        // none left the request fails.
        std::new_handler handler = std::get_new_handler();
        if (!handler) {
            throw std::bad_alloc();
        }
        // A handler that returns should have freed memory or changed the handler, as the loop has
        // no retry limit of its own.
        handler();
    }
}

void* allocateOrNull(size_t size, size_t align) noexcept {
    try {
        // Whatever the handler throws is caught as well as bad_alloc, because an exception leaving
        // a noexcept function would end the program.
        return allocateOrThrow(size, align);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

void* operator new(size_t size) { return allocateOrThrow(size, RHeapTable::kDefaultAlignment); }
void* operator new[](size_t size) { return allocateOrThrow(size, RHeapTable::kDefaultAlignment); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size, RHeapTable::kDefaultAlignment);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size, RHeapTable::kDefaultAlignment);
}
void* operator new(size_t size, std::align_val_t align) { return allocateOrThrow(size, size_t(align)); }
void* operator new[](size_t size, std::align_val_t align) { return allocateOrThrow(size, size_t(align)); }
void* operator new(size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return allocateOrNull(size, size_t(align));
}
void* operator new[](size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return allocateOrNull(size, size_t(align));
}

// Null is accepted: freeToTable returns before it looks at any heap.
void operator delete(void* block) noexcept { RHeapTable::engineFree(block); }
void operator delete[](void* block) noexcept { RHeapTable::engineFree(block); }
// The size is not needed, as the owning heap is found by the block's address.
void operator delete(void* block, size_t) noexcept { RHeapTable::engineFree(block); }
void operator delete[](void* block, size_t) noexcept { RHeapTable::engineFree(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { RHeapTable::engineFree(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { RHeapTable::engineFree(block); }
// Aligned blocks take the same path: a heap recognises them by address, and a fallback block
// carries its raw pointer whatever its alignment.
void operator delete(void* block, std::align_val_t) noexcept { RHeapTable::engineFree(block); }
void operator delete[](void* block, std::align_val_t) noexcept { RHeapTable::engineFree(block); }
void operator delete(void* block, size_t, std::align_val_t) noexcept { RHeapTable::engineFree(block); }
void operator delete[](void* block, size_t, std::align_val_t) noexcept { RHeapTable::engineFree(block); }
// The runtime calls this form when a constructor throws after the matching nothrow new.
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    RHeapTable::engineFree(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    RHeapTable::engineFree(block);
}

#endif
