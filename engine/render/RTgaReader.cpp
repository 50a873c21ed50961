/*
 * Parses a TGA header and exposes the pixels either where they lie in the file or after decoding.
 * For types 2 and 3, open points m_pixel straight into the file block; for types 1, 10 and 11 it
 * only sets m_packed, and m_pixel stays null until unpack has decoded into a block of its own.
 * describe gives nothing before m_pixel is set. The reader holds a reference to the file block,
 * because both the in-place pixels and the later decoding read from it.
 */
#include "engine/render/RTgaReader.h"

#include <cstring>

#include "engine/core/RByteReader.h"

namespace {

constexpr size_t kHeaderBytes = 18;

} // namespace

RTgaReader::~RTgaReader() = default;

void RTgaReader::close()
{
    m_file.reset();
    m_pixels.reset();
    m_pixel = nullptr;
    m_packed = false;
}

bool RTgaReader::open(const rs_ptr<RMemBlock>& file)
{
    // Needed when a reader is reused: the switch below only ever sets m_packed to true, so an
    // earlier packed file would otherwise leave it set.
    close();
    if (!file)
        return false;
    RByteReader r(file->data(), static_cast<size_t>(file->size()));
    uint8_t descriptor = 0;
    // The skipped bytes are the colour-map type, the map's first-entry index and the image origin;
    // with them the fields add up to the 18 header bytes.
    if (!r.u8(m_idLength) || !r.skip(1) || !r.u8(m_imageType) || !r.skip(2) || !r.u16(m_mapLength)
        || !r.u8(m_mapEntryBits) || !r.skip(4) || !r.u16(m_width) || !r.u16(m_height) || !r.u8(m_pixelDepth)
        || !r.u8(descriptor))
        return false;
    // Descriptor bit 5 clear means that the first stored row is the bottom one.
    m_bottomUp = (descriptor & 0x20) == 0;
    // A mapped image is measured by its map entries, since those are what unpackMapped writes:
    // 8-bit indices into a 24-bit map at width 100 give a row of 300 bytes.
    m_bitsPerPixel = m_imageType == 1 ? m_mapEntryBits : m_pixelDepth;
    m_rowSize = static_cast<uint32_t>(m_width) * (m_bitsPerPixel / 8);
    switch (m_imageType) {
    case 1: case 10: m_packed = true; m_format = 2; break;
    case 11: m_packed = true; m_format = 40; break;
    case 2: m_format = 2; break;
    case 3: m_format = 40; break;
    default: return false;
    }
    // A pixel of no whole byte cannot be stored or decoded.
    if (m_bitsPerPixel < 8)
        return false;
    if (!m_packed) {
        const size_t start = kHeaderBytes + m_idLength;
        // The first test keeps the subtraction from wrapping, and the 64-bit product keeps a large
        // image from passing as a small one.
        if (start > r.size() || static_cast<uint64_t>(m_rowSize) * m_height > r.size() - start)
            return false;
        m_pixel = file->data() + start;
    }
    m_file = file;
    return true;
}

rs_ptr<RMemBlock> RTgaReader::describe(RImageDesc& desc)
{
    if (!m_pixel || (m_bitsPerPixel != 24 && m_bitsPerPixel != 32))
        return rs_ptr<RMemBlock>();
    const int32_t pitch = static_cast<int32_t>(m_rowSize);
    // Only the pitch given here carries the direction: a bottom-up 24-bit image 64 pixels wide
    // passes -192.
    return describeAs(desc, m_pixel, m_bitsPerPixel == 24 ? 21 : 1, m_width, m_height, m_bitsPerPixel,
                      m_bottomUp ? -pitch : pitch);
}

bool RTgaReader::unpack(int heapIndex, int alignment)
{
    // A block in m_pixels means that decoding is done, so a second call returns false and the
    // first result stays.
    if (!m_file || !m_packed || m_pixels)
        return false;
    rs_ptr<RMemBlock> block = allocPixels(static_cast<uint64_t>(m_rowSize) * m_height, heapIndex, alignment);
    if (!block)
        return false;
    if (!(m_imageType == 1 ? unpackMapped(block->data()) : unpackRunLength(block->data())))
        return false;
    // Stored only after a full decode, so a failure leaves m_pixel null and describe still returns
    // nothing.
    m_pixels = block;
    m_pixel = block->data();
    return true;
}

// Each index (1 to 4 bytes, little-endian) selects a colour-map entry; the
// map's first-entry field is not applied. Indices past the map fail.
bool RTgaReader::unpackMapped(uint8_t* out) const
{
    const uint32_t entryBytes = m_mapEntryBits / 8u;
    const uint32_t indexBytes = m_pixelDepth / 8u;
    // At most 4 index bytes also keeps the shift below at 24 bits or less.
    if (indexBytes < 1 || indexBytes > 4)
        return false;
    RByteReader r(m_file->data(), static_cast<size_t>(m_file->size()));
    const uint8_t* map;
    // The map follows the header and the id field, and the indices follow the map.
    if (!r.seek(kHeaderBytes + m_idLength) || !r.view(map, static_cast<size_t>(m_mapLength) * entryBytes))
        return false;
    const uint64_t count = static_cast<uint64_t>(m_width) * m_height;
    const uint8_t* indices;
    if (!r.view(indices, static_cast<size_t>(count * indexBytes)))
        return false;
    for (uint64_t i = 0; i < count; ++i) {
        uint32_t index = 0;
        // With two index bytes, 0x01 then 0x02 gives 0x0201, entry 513.
        for (uint32_t b = 0; b < indexBytes; ++b)
            index |= static_cast<uint32_t>(indices[i * indexBytes + b]) << (8 * b);
        if (index >= m_mapLength)
            return false;
        std::memcpy(out + i * entryBytes, map + static_cast<size_t>(index) * entryBytes, entryBytes);
    }
    return true;
}

// TGA packets: header h gives (h & 0x7F) + 1 pixels, one repeated pixel
// with bit 7 set, else literal pixels. A packet running past the output
// ends decoding and leaves the rest zero; input that ends before the
// output is full fails.
bool RTgaReader::unpackRunLength(uint8_t* out) const
{
    const size_t pixelBytes = m_bitsPerPixel / 8u;
    const size_t total = static_cast<size_t>(m_rowSize) * m_height;
    RByteReader r(m_file->data(), static_cast<size_t>(m_file->size()));
    if (!r.seek(kHeaderBytes + m_idLength))
        return false;
    size_t at = 0;
    while (at < total) {
        uint8_t h;
        if (!r.u8(h))
            return false;
        const size_t n = (h & 0x7Fu) + 1;
        // Header 0x83 repeats one pixel 4 times, which at 24 bits needs 12 bytes of output. The
        // test runs before the copy, so no packet writes past the block.
        if (n * pixelBytes > total - at) {
            std::memset(out + at, 0, total - at);
            return true;
        }
        const uint8_t* pixels;
        if (h & 0x80) {
            // A repeated packet takes one pixel from the input however long the run is.
            if (!r.view(pixels, pixelBytes))
                return false;
            for (size_t k = 0; k < n; ++k, at += pixelBytes)
                std::memcpy(out + at, pixels, pixelBytes);
        } else {
            if (!r.view(pixels, n * pixelBytes))
                return false;
            std::memcpy(out + at, pixels, n * pixelBytes);
            at += n * pixelBytes;
        }
    }
    return true;
}
