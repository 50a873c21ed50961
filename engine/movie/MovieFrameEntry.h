#pragma once

#include <cstdint>

namespace movieWin32_libvpx {

// One video frame of the index: its bytes in the movie block and, for WebM,
// the index of the entry where the last key block began (0 for IVF).
struct MovieFrameEntry {
    uint32_t offset = 0;
    uint32_t size = 0;
    uint32_t keyFrameIndex = 0;
};

}
