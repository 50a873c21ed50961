/*
 * Reads an RTEX file in two stages: open checks the header and finds the pixels, and describe then
 * hands them out with the stored pitch. Raw pixels are used where they lie, so the reader holds on
 * to the file. An RZ block leaves the pixel pointer null until unpack inflates it into a block the
 * reader keeps; unpackInto fills the caller's buffer instead and leaves the reader packed.
 */
#include "engine/render/RRtexReader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <zlib.h>

#include "engine/core/RByteReader.h"
#include "engine/data/RCompressUtil.h"
#include "engine/render/RImageUtil.h"
#include "engine/render/RPixelFormat.h"

namespace {

// The sum of what open reads: 4 magic, 4 skipped, 8 for four sizes, 4 offset, 4 skipped, 4 format
// and 2 pitch.
constexpr size_t kHeaderBytes = 30;
// Two mark bytes and a 32-bit big-endian unpacked size, as unpackInto reads them.
constexpr size_t kRZHeaderBytes = 6;

} // namespace

RRtexReader::~RRtexReader() = default;

void RRtexReader::close()
{
    m_file.reset();
    m_pixels.reset();
    m_pixel = nullptr;
    m_stored = nullptr;
    m_storedLength = 0;
    m_packed = false;
}

size_t RRtexReader::imageBytes() const
{
    RImageDesc stored;
    stored.init(m_format, m_textureWidth, m_textureHeight);
    // Replaces the pitch that init worked out, since the file's rows may be wider than the texture
    // needs.
    stored.pitch = static_cast<int32_t>(m_pitch);
    return static_cast<size_t>(RImageUtil::storageBytes(stored));
}

uint32_t RRtexReader::minimumPitch() const
{
    RImageDesc row;
    row.init(m_format, m_textureWidth, 1);
    const uint32_t pixels = static_cast<uint32_t>(row.pitch);
    // Four pixel rows of a DXT image share a row of whole blocks.
    const uint32_t blocks = (m_textureWidth + 3u) / 4 * RPixelFormat::dxtBlockBytes(m_format) / 4;
    // With 8-byte blocks, a width of 10 makes 3 blocks or 24 bytes, so 6 bytes for one pixel row.
    return std::max(pixels, blocks);
}

bool RRtexReader::open(const rs_ptr<RMemBlock>& file)
{
    close();
    if (!file)
        return false;
    RByteReader r(file->data(), static_cast<size_t>(file->size()));
    uint8_t magic[4];
    uint32_t dataOffset = 0;
    int16_t pitch = 0;
    if (!r.bytes(magic, 4) || std::memcmp(magic, "RTEX", 4) != 0 || !r.skip(4) || !r.u16(m_width)
        || !r.u16(m_height) || !r.u16(m_textureWidth) || !r.u16(m_textureHeight) || !r.u32(dataOffset) || !r.skip(4)
        || !r.u32(m_format) || !r.i16(pitch))
        return false;
    // Widened before abs, so that -32768 becomes 32768 instead of overflowing 16 bits.
    m_pitch = static_cast<uint32_t>(std::abs(static_cast<int32_t>(pitch)));
    m_bitsPerPixel = RImageUtil::bitsPerPixel(m_format);
    m_hasAlpha = RPixelFormat::hasAlpha(m_format);

    // The image lies in the stored pixel image, whose rows must hold the
    // texture width and whose data must lie in the file.
    if (dataOffset < kHeaderBytes || dataOffset > r.size() || m_width > m_textureWidth || m_height > m_textureHeight)
        return false;
    if (m_pitch < minimumPitch())
        return false;
    m_stored = file->data() + dataOffset;
    m_storedLength = r.size() - dataOffset;
    // A packed image cannot be measured yet; unpack and unpackInto compare the inflated size with
    // imageBytes.
    if (RCompressUtil::isRZ(m_stored, m_storedLength)) {
        m_packed = true;
    } else {
        if (m_storedLength < imageBytes())
            return false;
        m_pixel = file->data() + dataOffset;
    }
    m_file = file;
    return true;
}

rs_ptr<RMemBlock> RRtexReader::describe(RImageDesc& desc)
{
    return describeAs(desc, m_pixel, m_format, m_width, m_height, m_bitsPerPixel, static_cast<int32_t>(m_pitch));
}

bool RRtexReader::unpack(int heapIndex, int alignment)
{
    if (!m_packed)
        return false;
    rs_ptr<RMemBlock> block = RCompressUtil::uncompressRZ(
        m_storedLength, true, 0, heapIndex, alignment,
        [](int32_t heap, int32_t size, int32_t align) { return RMemBlock_heap::create(heap, size, align); },
        m_stored);
    if (!block || static_cast<size_t>(block->size()) < imageBytes())
        return false;
    m_pixels = block;
    m_pixel = block->data();
    m_packed = false;
    return true;
}

bool RRtexReader::unpackInto(uint8_t* buffer, size_t capacity)
{
    if (!m_packed || m_storedLength < kRZHeaderBytes)
        return false;
    RByteReader r(m_stored, m_storedLength);
    uint8_t mark[2];
    uint32_t size = 0;
    if (!r.bytes(mark, 2) || mark[0] != 'R' || mark[1] != 'Z' || !r.u32be(size) || size > capacity)
        return false;
    uLongf length = size;
    if (uncompress(buffer, &length, r.current(), static_cast<uLong>(r.remaining())) != Z_OK)
        return false;
    return length >= imageBytes();
}
