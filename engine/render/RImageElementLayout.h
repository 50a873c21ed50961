#pragma once
#include <cstdint>

// An image seen as rows of elements: pixels, or 4x4 blocks of a DXT image.
struct RImageElementLayout {
    uint32_t elementsX = 0;
    uint32_t elementsY = 0;
    uint32_t bytesPerElement = 0;
    uint32_t rowBytes = 0;
};
