#pragma once

#include "engine/core/RHeap.h"

// A heap that passes its requests to the C runtime heap. Its blocks carry
// the fallback blocks' back-pointer, so the fallback release path frees them
// too.
class RFreeSizeHeap : public RHeap {
public:
    explicit RFreeSizeHeap(const char* name) : RHeap(name) {}

    // Null when the C runtime heap fails.
    void* alloc(size_t size, size_t align) override;
    void free(void* block) override;

    // Marks the heap attached, as the main routine does at start-up.
    void activate();
};
