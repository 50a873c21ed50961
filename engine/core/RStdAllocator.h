#pragma once

#include <cstddef>
#include <new>

// The allocation step of the standard containers over the engine heaps.
// Blocks from 4096 bytes on are 32-aligned and remember the inner block in
// the word before them; the release checks that word and stops the program
// when it is not what allocate stored.
class RStdAllocatorBase {
public:
    static constexpr size_t kBigBlock = 4096;
    static constexpr size_t kBigAlignment = 32;
    // The back-pointer word plus the alignment slack.
    static constexpr size_t kBigExtra = sizeof(void*) + kBigAlignment - 1;

    // Null for 0 bytes or when no memory is left.
    static void* allocateBytes(size_t bytes) noexcept;
    static void deallocateBytes(void* block, size_t bytes) noexcept;
};

template <typename T>
class RStdAllocator : public RStdAllocatorBase {
public:
    using value_type = T;

    RStdAllocator() noexcept = default;
    template <typename U>
    RStdAllocator(const RStdAllocator<U>&) noexcept {}

    T* allocate(size_t count) {
        if (count > size_t(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        void* block = allocateBytes(count * sizeof(T));
        if (!block && count) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t count) noexcept { deallocateBytes(block, count * sizeof(T)); }

    template <typename U>
    bool operator==(const RStdAllocator<U>&) const noexcept {
        return true;
    }
};
