/*
 * Packs bytes into a zlib stream behind a six-byte header, and inflates such blocks or bare
 * streams. Both directions allocate the output first, let zlib write straight into it, and return
 * a slice when it fills less than the block. A refused or failed step gives a null block.
 */
#include "engine/data/RCompressUtil.h"

#include <limits>
#include <zlib.h>

#include "engine/core/RByteReader.h"

namespace {

constexpr size_t kHeaderSize = 6;
constexpr uint64_t kMaxBlockSize = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());

} // namespace

bool RCompressUtil::isRZ(const void* bytes, size_t length)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    return p && length > 5 && p[0] == 'R' && p[1] == 'Z';
}

bool RCompressUtil::isRZBlock(const rs_ptr<RMemBlock>& block)
{
    return block && block->size() > 0 && isRZ(block->data(), static_cast<size_t>(block->size()));
}

rs_ptr<RMemBlock> RCompressUtil::compressRZ(size_t length, const void* bytes)
{
    if (length > std::numeric_limits<uint32_t>::max() || (length && !bytes))
        return {};
    const uint64_t bound = compressBound(static_cast<uLong>(length));
    // Block sizes are int32_t, so the worst-case stream plus header must fit one, even if the data
    // would shrink far below that.
    if (bound + kHeaderSize > kMaxBlockSize)
        return {};
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(bound + kHeaderSize), 4);
    if (!block)
        return {};
    uint8_t* out = block->data();
    uLongf compressed = static_cast<uLongf>(bound);
    static const Bytef empty = 0;
    // Empty input may come with a null pointer; zlib still gets a valid address and writes a
    // stream of no bytes.
    const Bytef* source = length ? static_cast<const Bytef*>(bytes) : &empty;
    if (compress2(out + kHeaderSize, &compressed, source, static_cast<uLong>(length), 6) != Z_OK)
        return {};
    out[0] = 'R';
    out[1] = 'Z';
    // Big-endian: a length of 0x00012345 is stored as 00 01 23 45.
    out[2] = static_cast<uint8_t>(length >> 24);
    out[3] = static_cast<uint8_t>(length >> 16);
    out[4] = static_cast<uint8_t>(length >> 8);
    out[5] = static_cast<uint8_t>(length);
    // compress2 has replaced the bound in compressed with the stream's real size.
    return block->makeRef(0, static_cast<int32_t>(kHeaderSize + compressed));
}

rs_ptr<RMemBlock> RCompressUtil::uncompressRZ(size_t inputLength, bool hasHeader, uint32_t uncompressedSize,
                                              int32_t heapIndex, int32_t alignment,
                                              const BlockAllocator& allocator, const void* input)
{
    RByteReader reader(input, inputLength);
    if (hasHeader) {
        uint8_t r = 0, z = 0;
        // The size in the header overwrites the argument, so a caller with a header may pass 0.
        if (!reader.u8(r) || !reader.u8(z) || r != 'R' || z != 'Z' || !reader.u32be(uncompressedSize))
            return {};
    }
    const uint8_t* stream = nullptr;
    const size_t streamLength = reader.remaining();
    if (!reader.view(stream, streamLength) || !allocator)
        return {};
    // A corrupt header must not make us allocate what the stream could
    // never fill (the heaps wait for memory rather than fail).
    if (uncompressedSize > kMaxBlockSize || uncompressedSize > kMaxInflateRatio * streamLength ||
        streamLength > std::numeric_limits<uLong>::max())
        return {};
    rs_ptr<RMemBlock> block = allocator(heapIndex, static_cast<int32_t>(uncompressedSize), alignment);
    // The allocator is the caller's choice, so its block is measured before zlib is told it may
    // write uncompressedSize bytes.
    if (!block || block->size() < static_cast<int32_t>(uncompressedSize))
        return {};
    uLongf produced = uncompressedSize;
    uLong consumed = static_cast<uLong>(streamLength);
    if (uncompress2(block->data(), &produced, stream, &consumed) != Z_OK)
        return {};
    // Compared with the block, not the stated size, so a larger block from the allocator is cut
    // down too.
    if (produced < static_cast<uLongf>(block->size()))
        return block->makeRef(0, static_cast<int32_t>(produced));
    return block;
}

rs_ptr<RMemBlock> RCompressUtil::uncompressRZBlock(const rs_ptr<RMemBlock>& block, bool hasHeader,
                                                   uint32_t uncompressedSize, int32_t heapIndex,
                                                   int32_t alignment, const BlockAllocator& allocator)
{
    if (!block)
        return {};
    return uncompressRZ(static_cast<size_t>(block->size()), hasHeader, uncompressedSize, heapIndex, alignment,
                        allocator, block->data());
}
