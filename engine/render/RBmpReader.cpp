#include "engine/render/RBmpReader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>

#include "engine/core/RByteReader.h"

namespace {

constexpr uint32_t kFileHeader = 14;
constexpr uint32_t kInfoEnd = 54;    // the file header and the smallest information header
constexpr uint32_t kMinInfoSize = 40;
constexpr uint32_t kMasksAt = 54;    // red, green and blue masks, in every header from 40 bytes up
constexpr uint32_t kAlphaMaskAt = 66;
constexpr uint32_t kAlphaMaskInfoSize = 56; // the smallest header that holds the alpha mask
constexpr uint32_t kNone = 0;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kMaxSide = 65535;

uint16_t word4444(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return static_cast<uint16_t>((a >> 4) | ((b >> 4) << 4) | ((g >> 4) << 8) | ((r >> 4) << 12));
}

void store16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// The top four bits of the channel under mask.
uint32_t channel4(uint32_t v, uint32_t mask)
{
    if (!mask)
        return 0;
    const int shift = std::bit_width(mask) - 4; // the mask's highest bit down to bit 3
    const uint32_t bits = v & mask;
    return (shift >= 0 ? bits >> shift : bits << -shift) & 0xF;
}

bool contiguous(uint32_t mask)
{
    return mask && std::has_single_bit((mask >> std::countr_zero(mask)) + 1ull);
}

// A channel of a 32-bit bit-field pixel scaled to 8 bits. Uncovered bits
// that are not contiguous serve as alpha as in 16-bit pixels: any bit set
// is opaque.
struct Channel {
    uint32_t mask = 0;
    uint32_t shift = 0;
    uint32_t bits = 0; // 0: no such channel, or not contiguous

    explicit Channel(uint32_t m) : mask(m)
    {
        if (contiguous(m)) {
            shift = static_cast<uint32_t>(std::countr_zero(m));
            bits = static_cast<uint32_t>(std::popcount(m));
        }
    }
    uint8_t operator()(uint32_t v, uint8_t absent) const
    {
        if (!mask)
            return absent;
        if (!bits)
            return (v & mask) ? 255 : 0;
        const uint32_t x = static_cast<uint32_t>((v >> shift) & ((1ull << bits) - 1));
        if (bits >= 8)
            return static_cast<uint8_t>(x >> (bits - 8));
        return static_cast<uint8_t>(x * 255 / ((1u << bits) - 1));
    }
};

} // namespace

RBmpReader::~RBmpReader() = default;

void RBmpReader::close()
{
    m_file.reset();
    m_pixels.reset();
    m_pixel = nullptr;
    m_layout = Layout::Unusable;
    m_packed = false;
    m_width = m_height = 0;
    m_fileBitsPerPixel = m_bitsPerPixel = 0;
    m_fileRowSize = m_rowSize = 0;
    m_format = 0;
}

// The palette follows the information header and must end before the
// pixel data.
bool RBmpReader::readPalette(uint32_t defaultCount)
{
    RByteReader r(m_file->data(), static_cast<size_t>(m_file->size()));
    uint32_t count = 0;
    if (!r.peekLE(46, count))
        return false;
    count = std::min<uint32_t>(count ? count : defaultCount, 256);
    const uint64_t at = uint64_t{kFileHeader} + m_infoSize;
    if (at + 4ull * count > m_dataOffset || !r.seek(static_cast<size_t>(at)))
        return false;
    std::fill(std::begin(m_palette), std::end(m_palette), word4444(0, 0, 0, 255));
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t bgra[4];
        if (!r.bytes(bgra, 4))
            return false;
        m_palette[i] = word4444(bgra[2], bgra[1], bgra[0], i == 0 ? 0 : 255);
    }
    m_palette[0] = static_cast<uint16_t>(m_palette[0] & 0xFFF0);
    return true;
}

// The colour masks at 54, 58 and 62; the alpha mask at 66 in headers that
// hold it, else the bits of the pixel that no colour mask covers.
bool RBmpReader::readMasks(uint32_t pixelBits)
{
    RByteReader r(m_file->data(), static_cast<size_t>(m_file->size()));
    if (!r.peekLE(kMasksAt, m_masks[0]) || !r.peekLE(kMasksAt + 4, m_masks[1]) || !r.peekLE(kMasksAt + 8, m_masks[2]))
        return false;
    const uint32_t pixelMask = pixelBits == 32 ? 0xFFFFFFFFu : (1u << pixelBits) - 1;
    if (m_infoSize < kAlphaMaskInfoSize)
        m_alphaMask = ~(m_masks[0] | m_masks[1] | m_masks[2]);
    else if (!r.peekLE(kAlphaMaskAt, m_alphaMask))
        return false;
    m_alphaMask &= pixelMask;
    return true;
}

bool RBmpReader::open(const rs_ptr<RMemBlock>& file)
{
    close();
    if (!file)
        return false;
    RByteReader r(file->data(), static_cast<size_t>(file->size()));
    uint8_t magic[2];
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bpp = 0;
    if (!r.bytes(magic, 2) || magic[0] != 'B' || magic[1] != 'M' || !r.skip(8) || !r.u32(m_dataOffset)
        || !r.u32(m_infoSize) || !r.i32(width) || !r.i32(height) || !r.skip(2) || !r.u16(bpp) || !r.u32(m_compression)
        || !r.has(kInfoEnd - r.offset()) || m_infoSize < kMinInfoSize)
        return false;
    if (width == std::numeric_limits<int32_t>::min() || height == std::numeric_limits<int32_t>::min())
        return false;
    m_width = static_cast<uint32_t>(width < 0 ? -width : width);
    m_height = static_cast<uint32_t>(height < 0 ? -height : height);
    if (m_width == 0 || m_height == 0 || m_width > kMaxSide || m_height > kMaxSide || m_dataOffset > r.size())
        return false;
    m_bottomUp = height > 0;
    m_fileBitsPerPixel = bpp;
    m_bitsPerPixel = bpp;
    m_file = file;

    const bool plain = m_compression == kNone || m_compression == kBitFields;
    const bool rle = m_compression == kRle8 || m_compression == kRle4;
    if (bpp == 24 && plain) {
        m_layout = Layout::InPlace;
        m_fileRowSize = (3 * m_width + 3) & ~3u;
        m_format = 21;
    } else if (bpp == 32 && m_compression == kNone) {
        m_layout = Layout::InPlace;
        m_fileRowSize = 4 * m_width;
        m_format = 1;
    } else if (bpp == 32 && m_compression == kBitFields) {
        m_layout = Layout::BitFields32;
        m_fileRowSize = 4 * m_width;
        m_format = 1;
    } else if (bpp == 16) {
        m_layout = Layout::Masked16;
        m_fileRowSize = (2 * m_width + 3) & ~3u;
        m_format = 31;
        m_packed = true;
    } else if (bpp == 8 && m_compression == kNone) {
        m_layout = Layout::Palette8;
        m_fileRowSize = (m_width + 3) & ~3u;
        m_format = 100;
        m_packed = true;
    } else if (bpp == 4 && m_compression == kNone) {
        m_layout = Layout::Palette4;
        m_fileRowSize = (m_width + 7) / 8 * 4;
        m_format = 110;
        m_packed = true;
    } else if (rle) {
        m_layout = Layout::RunLength; // no stored rows until unpacked
        m_fileRowSize = 0;
        m_format = 0xFF000;
        m_packed = true;
    } else if ((bpp == 1 && plain) || ((bpp == 4 || bpp == 8) && m_compression == kBitFields)) {
        m_layout = Layout::Unusable;
        m_fileRowSize = bpp == 1 ? (m_width + 31) / 32 * 4 : bpp == 4 ? (m_width + 7) / 8 * 4 : (m_width + 3) & ~3u;
        m_format = bpp == 1 ? 0 : bpp == 4 ? 110 : 100;
    } else {
        close();
        return false;
    }
    m_rowSize = m_fileRowSize;

    // Stored rows must lie in the file, and so must the palette and masks.
    bool ok = true;
    if (m_layout != Layout::RunLength && m_layout != Layout::Unusable)
        ok = static_cast<uint64_t>(m_fileRowSize) * m_height <= r.size() - m_dataOffset;
    if (ok && (m_layout == Layout::Palette8 || m_layout == Layout::Palette4 || m_layout == Layout::RunLength))
        ok = readPalette(bpp <= 8 ? 1u << bpp : 0);
    if (ok && m_layout == Layout::Masked16) {
        m_masks[0] = 0x7C00;
        m_masks[1] = 0x03E0;
        m_masks[2] = 0x001F;
        m_alphaMask = 0;
        if (m_compression == kBitFields)
            ok = readMasks(16);
    }
    if (ok && m_layout == Layout::InPlace)
        m_pixel = file->data() + m_dataOffset;
    if (ok && m_layout == Layout::BitFields32)
        ok = readMasks(32) && decodeBitFields32();
    if (!ok)
        close();
    return ok;
}

// Pixels go into the reader's own block as bytes B, G, R, A: the file's
// block stays as it is. The masks of the common layout (red in the top byte,
// alpha in the bottom one) take each pixel's bytes (b0, b1, b2, b3) as
// (b1, b2, b3, b0); any other masks are read channel by channel.
bool RBmpReader::decodeBitFields32()
{
    const uint32_t colours[3] = {m_masks[0], m_masks[1], m_masks[2]};
    for (int i = 0; i < 3; ++i) {
        if (!contiguous(colours[i]) || (colours[i] & colours[(i + 1) % 3]) || (colours[i] & m_alphaMask))
            return false;
    }
    if (m_infoSize >= kAlphaMaskInfoSize && m_alphaMask && !contiguous(m_alphaMask))
        return false;
    const size_t size = static_cast<size_t>(m_fileRowSize) * m_height;
    rs_ptr<RMemBlock> block = allocPixels(size, 0, 4);
    if (!block)
        return false;
    const uint8_t* from = m_file->data() + m_dataOffset;
    uint8_t* to = block->data();
    if (colours[0] == 0xFF000000u && colours[1] == 0x00FF0000u && colours[2] == 0x0000FF00u && m_alphaMask == 0xFFu) {
        for (size_t i = 0; i < size; i += 4) {
            to[i] = from[i + 1];
            to[i + 1] = from[i + 2];
            to[i + 2] = from[i + 3];
            to[i + 3] = from[i];
        }
    } else {
        const Channel red(colours[0]), green(colours[1]), blue(colours[2]), alpha(m_alphaMask);
        for (size_t i = 0; i < size; i += 4) {
            const uint32_t v = RByteReader::decodeLE<uint32_t>(from + i);
            to[i] = blue(v, 0);
            to[i + 1] = green(v, 0);
            to[i + 2] = red(v, 0);
            to[i + 3] = alpha(v, 255);
        }
    }
    m_pixels = block;
    m_pixel = block->data();
    return true;
}

rs_ptr<RMemBlock> RBmpReader::describe(RImageDesc& desc)
{
    if (!m_pixel)
        return rs_ptr<RMemBlock>();
    uint32_t format;
    switch (m_bitsPerPixel) {
    case 16: format = 13; break;
    case 24: format = 21; break;
    case 32: format = 1; break;
    default: return rs_ptr<RMemBlock>();
    }
    const int32_t pitch = static_cast<int32_t>(m_rowSize);
    return describeAs(desc, m_pixel, format, m_width, m_height, m_bitsPerPixel, m_bottomUp ? -pitch : pitch);
}

bool RBmpReader::unpack(int heapIndex, int alignment)
{
    const bool unpackable = m_layout == Layout::Masked16 || m_layout == Layout::Palette8
        || m_layout == Layout::Palette4 || m_layout == Layout::RunLength;
    if (!m_file || m_pixel || !unpackable)
        return false;
    const uint32_t outRow = (2 * m_width + 3) & ~3u;
    rs_ptr<RMemBlock> block = allocPixels(static_cast<uint64_t>(outRow) * m_height, heapIndex, alignment);
    if (!block)
        return false;
    // Every pixel is written below; only the rows' padding needs clearing.
    if (outRow != 2 * m_width)
        std::memset(block->data(), 0, static_cast<size_t>(block->size()));
    bool ok;
    if (m_layout == Layout::Masked16)
        ok = unpackMasked16(block->data(), outRow);
    else if (m_layout == Layout::RunLength)
        ok = unpackRunLength(block->data(), outRow);
    else
        ok = unpackPaletted(block->data(), outRow);
    if (!ok)
        return false;
    m_pixels = block;
    m_pixel = block->data();
    m_bitsPerPixel = 16;
    m_rowSize = outRow;
    m_format = 13;
    return true;
}

namespace {

// Calls convertRow(stored row, output row) for each stored row in file
// order; false when the rows run past the end of the file.
template <typename ConvertRow>
bool eachStoredRow(const RMemBlock& file, uint32_t offset, uint32_t rowSize, uint32_t rows, uint8_t* out,
                   uint32_t outRow, ConvertRow convertRow)
{
    RByteReader r(file.data(), static_cast<size_t>(file.size()));
    if (!r.seek(offset))
        return false;
    for (uint32_t s = 0; s < rows; ++s) {
        const uint8_t* row;
        if (!r.view(row, rowSize))
            return false;
        convertRow(row, out + static_cast<size_t>(s) * outRow);
    }
    return true;
}

} // namespace

bool RBmpReader::unpackMasked16(uint8_t* out, uint32_t outRow) const
{
    const uint32_t alphaMask = m_alphaMask;
    return eachStoredRow(*m_file, m_dataOffset, m_fileRowSize, m_height, out, outRow,
                         [&](const uint8_t* row, uint8_t* to) {
                             for (uint32_t x = 0; x < m_width; ++x) {
                                 const uint32_t v = RByteReader::decodeLE<uint16_t>(row + 2 * x);
                                 const uint32_t a = !alphaMask || (v & alphaMask) ? 15 : 0;
                                 store16(to + 2 * x,
                                         static_cast<uint16_t>(a | (channel4(v, m_masks[2]) << 4)
                                                               | (channel4(v, m_masks[1]) << 8)
                                                               | (channel4(v, m_masks[0]) << 12)));
                             }
                         });
}

namespace {

// Images of at least this many pixels expand two indices at a time through
// a table of every pair: building its 65536 words costs about what the
// halved lookups save on 160K pixels.
constexpr uint64_t kPairTableMinPixels = uint64_t{1} << 18;

// Expands a row of 8-bit indices through table, a word of unit output bytes
// for each of its keys (one index, or two in the pair table); the indices go
// in eight at a time.
template <typename Word, int kIndicesPerKey>
void expandRow(const uint8_t* row, uint8_t* to, uint32_t width, const Word* table)
{
    static_assert(std::endian::native == std::endian::little);
    constexpr uint64_t keyMask = (uint64_t{1} << (8 * kIndicesPerKey)) - 1;
    constexpr size_t unit = sizeof(Word);
    uint32_t x = 0;
    for (; x + 8 <= width; x += 8, to += 8 * unit / kIndicesPerKey) {
        uint64_t eight;
        std::memcpy(&eight, row + x, 8);
        for (int k = 0; k < 8 / kIndicesPerKey; ++k) {
            const Word w = table[(eight >> (8 * kIndicesPerKey * k)) & keyMask];
            std::memcpy(to + unit * k, &w, unit);
        }
    }
    for (; x < width; ++x, to += 2) {
        const uint16_t w = static_cast<uint16_t>(table[row[x]]);
        std::memcpy(to, &w, 2);
    }
}

} // namespace

bool RBmpReader::unpackPaletted(uint8_t* out, uint32_t outRow) const
{
    if (m_layout == Layout::Palette8) {
        const uint32_t width = m_width;
        if (uint64_t{width} * m_height >= kPairTableMinPixels) {
            const auto pairs = std::make_unique_for_overwrite<uint32_t[]>(65536);
            for (uint32_t second = 0; second < 256; ++second) {
                const uint32_t high = uint32_t{m_palette[second]} << 16;
                for (uint32_t first = 0; first < 256; ++first)
                    pairs[second << 8 | first] = m_palette[first] | high;
            }
            // The tail lookups take the pair of (index, 0): its low half is
            // the index's own word.
            return eachStoredRow(*m_file, m_dataOffset, m_fileRowSize, m_height, out, outRow,
                                 [&](const uint8_t* row, uint8_t* to) { expandRow<uint32_t, 2>(row, to, width, pairs.get()); });
        }
        // A local copy of the table: the output bytes cannot alias it, so
        // the loop keeps it in place.
        uint16_t palette[256];
        std::copy(std::begin(m_palette), std::end(m_palette), palette);
        return eachStoredRow(*m_file, m_dataOffset, m_fileRowSize, m_height, out, outRow,
                             [&](const uint8_t* row, uint8_t* to) { expandRow<uint16_t, 1>(row, to, width, palette); });
    }
    return eachStoredRow(*m_file, m_dataOffset, m_fileRowSize, m_height, out, outRow,
                         [&](const uint8_t* row, uint8_t* to) {
                             for (uint32_t x = 0; x < m_width; ++x)
                                 store16(to + 2 * x, m_palette[(x & 1) ? row[x / 2] & 0x0F : row[x / 2] >> 4]);
                         });
}

// BMP run-length decoding from the bottom row up: (count, value) runs,
// escapes for row end, image end and position moves, and padded absolute
// runs. Input that ends before the image's end fails.
bool RBmpReader::unpackRunLength(uint8_t* out, uint32_t outRow) const
{
    for (uint32_t s = 0; s < m_height; ++s)
        for (uint32_t x = 0; x < m_width; ++x)
            store16(out + static_cast<size_t>(s) * outRow + 2 * x, m_palette[0]);

    const bool fourBit = m_compression == kRle4;
    RByteReader r(m_file->data(), static_cast<size_t>(m_file->size()));
    if (!r.seek(m_dataOffset))
        return false;
    int64_t x = 0;
    int64_t y = static_cast<int64_t>(m_height) - 1;
    // Pixels past the row's end are dropped: encoders run over the row's
    // padding, and the position stays at the row's end until an escape.
    const auto paint = [&](uint8_t index) {
        if (x >= m_width)
            return;
        const int64_t s = m_bottomUp ? static_cast<int64_t>(m_height) - 1 - y : y;
        store16(out + static_cast<size_t>(s) * outRow + 2 * static_cast<size_t>(x), m_palette[index]);
        ++x;
    };
    while (y >= 0) {
        uint8_t count, value;
        if (!r.u8(count) || !r.u8(value))
            return false;
        if (count > 0) {
            for (uint32_t k = 0; k < count; ++k)
                paint(fourBit ? ((k & 1) ? value & 0x0F : value >> 4) : value);
            continue;
        }
        if (value == 0) {
            x = 0;
            --y;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            uint8_t dx, dy;
            if (!r.u8(dx) || !r.u8(dy))
                return false;
            x = std::min<int64_t>(x + dx, m_width);
            y -= dy;
        } else {
            const uint32_t bytes = fourBit ? (value + 1u) / 2 : value;
            const uint8_t* literal;
            if (!r.view(literal, bytes) || !r.skip(bytes & 1))
                return false;
            for (uint32_t k = 0; k < value; ++k)
                paint(fourBit ? ((k & 1) ? literal[k / 2] & 0x0F : literal[k / 2] >> 4) : literal[k]);
        }
    }
    return true;
}
