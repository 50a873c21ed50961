#include "engine/core/RStdAllocator.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/core/RHeapTable.h"

void* RStdAllocatorBase::allocateBytes(size_t bytes) noexcept {
    if (bytes == 0) {
        return nullptr;
    }
    if (bytes < kBigBlock) {
        return RHeapTable::engineMalloc(bytes);
    }
    const size_t request = bytes > SIZE_MAX - kBigExtra ? SIZE_MAX : bytes + kBigExtra;
    void* inner = RHeapTable::engineMalloc(request);
    if (!inner) {
        return nullptr;
    }
    const uintptr_t block = (reinterpret_cast<uintptr_t>(inner) + kBigExtra) & ~(uintptr_t(kBigAlignment) - 1);
    reinterpret_cast<void**>(block)[-1] = inner;
    return reinterpret_cast<void*>(block);
}

void RStdAllocatorBase::deallocateBytes(void* block, size_t bytes) noexcept {
    if (!block) {
        return;
    }
    if (bytes < kBigBlock) {
        RHeapTable::engineFree(block);
        return;
    }
    void* inner = static_cast<void**>(block)[-1];
    const uintptr_t distance = reinterpret_cast<uintptr_t>(block) - reinterpret_cast<uintptr_t>(inner);
    if (distance < sizeof(void*) || distance > kBigExtra) {
        std::fprintf(stderr, "RStdAllocator: corrupt block header (%p)\n", block);
        std::abort();
    }
    RHeapTable::engineFree(inner);
}
