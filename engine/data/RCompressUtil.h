#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/core/RMemBlock.h"
#include "engine/core/rs_ptr.h"

// RZ blocks: 'R' 'Z', the uncompressed size as a big-endian uint32, then a
// zlib stream of the bytes. They hold compressed entries of memfs packages,
// "cmpz" payloads of rson text, RTEX textures and model data.
class RCompressUtil {
public:
    // Makes the output block of an inflate: (heap index, size, alignment).
    // Callers pass RMemBlock_heap::create.
    using BlockAllocator = std::function<rs_ptr<RMemBlock>(int32_t, int32_t, int32_t)>;

    // Deflate cannot expand data by more than this factor, so a stated size
    // beyond ratio * stream length is refused before anything is allocated.
    static constexpr uint64_t kMaxInflateRatio = 1032;

    // Longer than 5 bytes and beginning with 'R' 'Z'.
    static bool isRZ(const void* bytes, size_t length);
    static bool isRZBlock(const rs_ptr<RMemBlock>& block);

    // zlib level 6 into a new heap-0 block; null when zlib fails or the input
    // is too large for the 32-bit size field.
    static rs_ptr<RMemBlock> compressRZ(size_t length, const void* bytes);

    // Inflates an RZ block (hasHeader: size and stream from the block) or a
    // bare zlib stream of the given uncompressed size into a block from the
    // allocator. Null for a missing header, a size the stream cannot reach,
    // a failed allocation, or a stream that is corrupt, truncated or longer
    // than the stated size. A stream shorter than the stated size gives a
    // slice of its real length.
    static rs_ptr<RMemBlock> uncompressRZ(size_t inputLength, bool hasHeader, uint32_t uncompressedSize,
                                          int32_t heapIndex, int32_t alignment,
                                          const BlockAllocator& allocator, const void* input);
    // uncompressRZ over a block; with hasHeader, a block that is not RZ gives
    // null (callers test isRZBlock first when a block may be stored plainly).
    static rs_ptr<RMemBlock> uncompressRZBlock(const rs_ptr<RMemBlock>& block, bool hasHeader,
                                               uint32_t uncompressedSize, int32_t heapIndex,
                                               int32_t alignment, const BlockAllocator& allocator);
};
