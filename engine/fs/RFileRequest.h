#pragma once

#include <cstdint>

class RFile;

// One entry of the file thread's ring.
struct RFileRequest {
    static constexpr int32_t kRead = 0;
    static constexpr int32_t kWrite = 1;

    RFile* file = nullptr;
    int32_t kind = kRead;
    uint64_t size = 0;
    int64_t offset = 0;
    // 0 start of file, 1 current position, 2 end of file.
    int32_t origin = 0;
};
