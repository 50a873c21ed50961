// RZ blocks from outside data: with the header, and as a bare stream whose
// size comes from the first four bytes.
#include <cstddef>
#include <cstdint>

#include "engine/data/RCompressUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RCompressUtil::uncompressRZ(size, true, 0, 0, 4, RMemBlock_heap::create, data);
    if (size >= 4) {
        const uint32_t stated = (uint32_t(data[0]) << 24) | (data[1] << 16) | (data[2] << 8) | data[3];
        RCompressUtil::uncompressRZ(size - 4, false, stated, 0, 4, RMemBlock_heap::create, data + 4);
    }
    return 0;
}
