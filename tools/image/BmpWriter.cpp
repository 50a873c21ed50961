/*
 * Turns top-first pixel rows into a complete BMP in memory. The pixel data goes into its own
 * buffer first, because the headers written ahead of it hold its size and the file's total size.
 * Uncompressed rows pass through packRow and RLE rows through rleRow, with the end markers between
 * RLE rows added by write. Ready-made encoded data replaces both.
 */
#include "tools/image/BmpWriter.h"

#include <cstdlib>

#include "engine/core/RByteWriter.h"

namespace qx::tools {

namespace {

// One stored row, padded to 4 bytes, sub-byte indices packed high bits first.
void packRow(RByteWriter& out, const uint8_t* row, int32_t width, uint16_t bpp)
{
    const size_t start = out.size();
    if (bpp >= 8) {
        out.bytes(row, static_cast<size_t>(width) * (bpp / 8));
    } else {
        // A byte takes 2 pixels at 4 bits and 8 at 1 bit. A row that ends inside a byte leaves its
        // low bits zero, so 7 pixels at 4 bits take 4 bytes.
        const int perByte = 8 / bpp;
        for (int32_t x = 0; x < width; x += perByte) {
            uint8_t b = 0;
            for (int k = 0; k < perByte; ++k)
                if (x + k < width)
                    b = static_cast<uint8_t>(b | ((row[x + k] & ((1 << bpp) - 1)) << (8 - bpp * (k + 1))));
            out.u8(b);
        }
    }
    // Counted from this row's start: 7 pixels of 24 bits are 21 bytes and get 3 zeros.
    while ((out.size() - start) % 4)
        out.u8(0);
}

// Run-length codes one row of indices: runs of equal pixels as (count,
// value), stretches of at least three unequal pixels as absolute runs.
void rleRow(RByteWriter& out, const uint8_t* row, int32_t width, bool fourBit)
{
    const auto value = [&](int32_t x) { return static_cast<uint8_t>(fourBit ? row[x] & 0x0F : row[x]); };
    // RLE4 runs alternate between the high and the low nibble, so a solid run needs the index in
    // both.
    const auto runValue = [&](int32_t x) { return static_cast<uint8_t>(fourBit ? (value(x) << 4) | value(x) : value(x)); };
    int32_t x = 0;
    while (x < width) {
        int32_t run = 1;
        while (x + run < width && run < 255 && value(x + run) == value(x))
            ++run;
        if (run >= 2) {
            out.u8(static_cast<uint8_t>(run));
            out.u8(runValue(x));
            x += run;
            continue;
        }
        // The stretch stops before a pixel that equals its successor, leaving that pair to the
        // next run.
        int32_t n = 1;
        while (x + n < width && n < 255 && !(x + n + 1 < width && value(x + n) == value(x + n + 1)))
            ++n;
        // After a zero byte, 1 and 2 mean end of bitmap and delta, so such short stretches go out
        // as runs of one pixel.
        if (n < 3) {
            out.u8(1);
            out.u8(runValue(x));
            ++x;
            continue;
        }
        out.u8(0);
        out.u8(static_cast<uint8_t>(n));
        const size_t start = out.size();
        for (int32_t k = 0; k < n; k += fourBit ? 2 : 1)
            out.u8(fourBit ? static_cast<uint8_t>((value(x + k) << 4) | (k + 1 < n ? value(x + k + 1) : 0)) : value(x + k));
        // Absolute data is aligned to 2 bytes: five 4-bit pixels fill 3 bytes and get one more.
        if ((out.size() - start) % 2)
            out.u8(0);
        x += n;
    }
}

} // namespace

std::vector<uint8_t> BmpWriter::write(const Options& o, const uint8_t* pixels)
{
    const bool rle = o.compression == Compression::Rle8 || o.compression == Compression::Rle4;
    const size_t rowBytes = static_cast<size_t>(o.width) * (o.bitsPerPixel >= 8 ? o.bitsPerPixel / 8 : 1);
    const uint32_t paletteCount = o.paletteCount ? o.paletteCount : static_cast<uint32_t>(o.palette.size());

    RByteWriter body;
    const int32_t height = std::abs(o.height);
    if (!o.encoded.empty())
        body.bytes(o.encoded.data(), o.encoded.size());
    for (int32_t i = 0; o.encoded.empty() && i < height; ++i) {
        // Bottom-up files store the bottom row first.
        const int32_t y = o.topDown ? i : height - 1 - i;
        const uint8_t* row = pixels + static_cast<size_t>(y) * rowBytes;
        if (rle) {
            rleRow(body, row, o.width, o.compression == Compression::Rle4);
            body.u8(0);
            body.u8(i + 1 == height ? 1 : 0);
        } else {
            packRow(body, row, o.width, o.bitsPerPixel);
        }
    }

    RByteWriter out;
    const bool bitFields = o.compression == Compression::BitFields;
    // A 40-byte header is followed by the masks; longer ones hold them.
    const uint32_t masksAfter = bitFields && o.infoSize < 52 ? 12u : 0u;
    const uint32_t paletteBytes = bitFields ? 0u : static_cast<uint32_t>(o.palette.size() * 4);
    // With 256 colours and a 40-byte header the pixels start at 14 + 40 + 1024 = 1078.
    const uint32_t dataOffset = 14 + o.infoSize + masksAfter + paletteBytes;
    out.u8('B');
    out.u8('M');
    out.u32(static_cast<uint32_t>(dataOffset + body.size()));
    out.u32(0);
    out.u32(dataOffset);
    out.u32(o.infoSize);
    out.i32(o.width);
    out.i32(o.topDown ? -height : height);
    out.u16(1);
    out.u16(o.bitsPerPixel);
    out.u32(static_cast<uint32_t>(o.compression));
    out.u32(static_cast<uint32_t>(body.size()));
    out.i32(2835);
    out.i32(2835);
    out.u32(paletteCount);
    out.u32(0);
    if (bitFields || o.infoSize >= 52)
        for (uint32_t mask : o.masks)
            out.u32(bitFields ? mask : 0);
    if (o.infoSize >= 56)
        out.u32(o.alphaMask);
    // Zeros the rest of a longer header: with 124 bytes the fields above end at byte 70 and the
    // palette starts at 138.
    while (out.size() < 14 + o.infoSize + masksAfter)
        out.u8(0);
    if (!bitFields)
        for (uint32_t entry : o.palette)
            out.u32(entry);
    out.bytes(body.buffer().data(), body.size());
    return out.buffer();
}

} // namespace qx::tools
