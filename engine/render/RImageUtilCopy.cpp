/*
 * Copies a rectangle between two images that may differ in pixel format, tiling and compression.
 * copyRect clips the rectangle first and settles equal formats at once with a row copy or an alpha
 * blend. For differing formats it works on a local source description, which is pointed at a
 * linear copy or at decoded DXT pixels where needed, so that the converter reads uncompressed
 * data. Around the converter, 8x8 tiles are built or taken apart through small scratch images. A
 * destination with a whole-image layout is reordered last, once its pixels are written.
 */
#include <algorithm>
#include <cstring>

#include <emmintrin.h>
#include <squish.h>

#include "engine/render/RImageUtil.h"
#include "engine/render/RPixelFormat.h"

namespace {

// Column and row of element k of an 8x8 tile (Morton order, column on the even bits).
struct TileOrder {
    // Bits 0, 2 and 4 of k give the column, bits 1, 3 and 5 the row. For k = 13 (binary 001101)
    // that is column 3, row 2.
    uint8_t column[64];
    uint8_t row[64];
    constexpr TileOrder() : column(), row()
    {
        for (uint32_t k = 0; k < 64; ++k) {
            column[k] = static_cast<uint8_t>((k & 1) | ((k >> 1) & 2) | ((k >> 2) & 4));
            row[k] = static_cast<uint8_t>(((k >> 1) & 1) | ((k >> 2) & 2) | ((k >> 3) & 4));
        }
    }
};
constexpr TileOrder kTileOrder;

template <size_t Bytes>
void untile(uint8_t* dst, const uint8_t* tile, int32_t dstPitch)
{
    // The row product is signed, so a negative pitch walks upward through memory from dst.
    // copyRect depends on this when it tiles a source bottom row first.
    for (uint32_t k = 0; k < 64; ++k)
        std::memcpy(dst + kTileOrder.row[k] * static_cast<ptrdiff_t>(dstPitch) + kTileOrder.column[k] * Bytes,
                    tile + k * Bytes, Bytes);
}

template <size_t Bytes>
void tile(uint8_t* tileOut, const uint8_t* src, int32_t srcPitch)
{
    if constexpr (Bytes == 4) {
        // Pixel pairs (x, x + 1) of rows y and y + 1 are neighbours in a tile:
        // four pixels of two rows make two runs of four tile pixels.
        for (uint32_t y = 0; y < 8; y += 2) {
            const uint8_t* upper = src + y * static_cast<ptrdiff_t>(srcPitch);
            const uint8_t* lower = upper + srcPitch;
            for (uint32_t half = 0; half < 2; ++half) {
                const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + 16 * half));
                const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + 16 * half));
                // The index is the tile position of pixel (4 * half, y): x bit 2 lands on bit 4, y
                // bit 1 on bit 3 and y bit 2 on bit 5. For y = 2 and half = 1 it is 8 + 16 = 24,
                // so the low halves fill pixels 24 to 27 and the high halves 28 to 31.
                uint8_t* to = tileOut + 4 * ((((y >> 1) & 1) << 3) | (half << 4) | ((y >> 2) << 5));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi64(p, q));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16), _mm_unpackhi_epi64(p, q));
            }
        }
        return;
    }
    for (uint32_t k = 0; k < 64; ++k)
        std::memcpy(tileOut + k * Bytes,
                    src + kTileOrder.row[k] * static_cast<ptrdiff_t>(srcPitch) + kTileOrder.column[k] * Bytes, Bytes);
}

// Must accept the same widths as the switches in tile8x8 and untile8x8: copyRect checks here once
// and then ignores the result of those calls.
bool isTileWidth(uint32_t bpp) { return bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32; }

size_t imageBytes(const RImageDesc& desc) { return static_cast<size_t>(desc.absPitch()) * desc.height; }

uint8_t* pixelAt(const RImageDesc& desc, int x, int y, uint32_t bpp)
{
    // Multiplying before dividing keeps formats below 8 bits per pixel exact: at 4 bits, x = 8
    // gives byte 4, where bpp / 8 first would give 0.
    return desc.row(y) + static_cast<size_t>(x) * bpp / 8;
}

// Whether [p, p + count) lies inside the image's bytes: tile addresses of a
// rectangle near the image's edge would otherwise leave it.
bool insideImage(const RImageDesc& desc, const uint8_t* p, size_t count)
{
    const uint8_t* begin = desc.data;
    const uint8_t* end = desc.data + imageBytes(desc);
    // The remaining length is compared instead of p + count, so a large count cannot wrap the
    // pointer sum.
    return p >= begin && p <= end && count <= static_cast<size_t>(end - p);
}

// The band offset of tiled rectangles: rectangles are placed at the top of a
// power-of-two image, whose bottom rows come first.
int tilePad(int height) { return std::max(0, (RImageUtil::nextPowerOfTwoClamped(height) - height) / 8); }

void blend(const RImageDesc& dst, int dx, int dy, const RImageDesc& src, int sx, int sy, int w, int h)
{
    // Both formats are 1 or 2: the alpha byte is the fourth either way.
    for (int y = 0; y < h; ++y) {
        uint8_t* d = pixelAt(dst, dx, dy + y, 32);
        const uint8_t* s = pixelAt(src, sx, sy + y, 32);
        for (int x = 0; x < w; ++x, d += 4, s += 4) {
            // The factor is about 1/255. With source alpha 255 the old colour has weight 0 and is
            // replaced; with alpha 0 the pixel stays as it was.
            const float a = static_cast<float>(s[3]) * 0.003921569f;
            const float ia = static_cast<float>(255 - s[3]) * 0.003921569f;
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>(ia * static_cast<float>(d[c]) + a * static_cast<float>(s[c]));
            // Coverage builds up: the source alpha fills its share of what the destination still
            // lacks, so the result is not lowered by a translucent source.
            d[3] = static_cast<uint8_t>(static_cast<float>(d[3]) + static_cast<float>(255 - d[3]) * a);
        }
    }
}

// Decodes a DXT image into a new RGBA8888 image. A row of blocks spans four
// pixel rows of the pitch; the blocks at the right and bottom edges are
// decoded as far as they cover the image.
rs_ptr<RMemBlock> decodeDxt(const RImageDesc& src, RImageDesc& out)
{
    // Class and base code must both match. Other pairs, ETC among them, give an empty pointer,
    // which the caller takes as failure.
    const uint32_t cls = RPixelFormat::compressedClass(src.format);
    const uint32_t base = RPixelFormat::baseCode(src.format);
    int flags;
    if (cls == RPixelFormat::CLASS_DXT1 && (base == RPixelFormat::RGBA8888 || base == RPixelFormat::RGB888))
        flags = squish::kDxt1;
    else if (cls == RPixelFormat::CLASS_DXT3 && base == RPixelFormat::RGBA8888)
        flags = squish::kDxt3;
    else if (cls == RPixelFormat::CLASS_DXT5 && base == RPixelFormat::RGBA8888)
        flags = squish::kDxt5;
    else
        return rs_ptr<RMemBlock>();
    rs_ptr<RMemBlock> block = RImageUtil::allocImage(RPixelFormat::RGBA8888, src.width, src.height, 0, out);
    if (!block.get())
        return block;
    const uint32_t blockBytes = RPixelFormat::dxtBlockBytes(src.format);
    const size_t blockRow = static_cast<size_t>(src.absPitch()) * 4;
    // The block count is also limited by what the pitch holds. A DXT1 image 6 pixels wide with a
    // pitch of 3 has 12 bytes per block row, so one 8-byte block is read although the width rounds
    // up to two.
    const uint32_t blocksX = std::min<uint32_t>((src.width + 3u) / 4, static_cast<uint32_t>(blockRow / blockBytes));
    const uint32_t blocksY = (src.height + 3u) / 4;
    // Columns beyond the last stored block are never written by the loop, so the image is cleared
    // first to give them a defined value.
    if (blocksX * 4 < src.width)
        std::memset(out.data, 0, imageBytes(out));
    uint8_t rgba[64];
    for (uint32_t by = 0; by < blocksY; ++by) {
        const uint32_t rows = std::min(4u, src.height - by * 4);
        for (uint32_t bx = 0; bx < blocksX; ++bx) {
            // Decompress fills all 16 pixels, even for an edge block. It therefore writes to a
            // local buffer, and only the covered part is copied out: at height 6 the second block
            // row supplies two pixel rows.
            squish::Decompress(rgba, src.data + by * blockRow + bx * blockBytes, flags);
            const size_t columnBytes = std::min(4u, src.width - bx * 4) * 4;
            for (uint32_t r = 0; r < rows; ++r)
                std::memcpy(out.row(static_cast<int>(by * 4 + r)) + bx * 16, rgba + r * 16, columnBytes);
        }
    }
    return block;
}

bool toLayout(const RImageDesc& desc, uint32_t layout)
{
    switch (layout) {
    case RPixelFormat::MORTON_ROW_FIRST: return RImageUtil::toMortonRowFirst(desc);
    case RPixelFormat::MORTON_COLUMN_FIRST: return RImageUtil::toMortonColumnFirst(desc);
    case RPixelFormat::BLOCK_MORTON: return RImageUtil::toBlockMorton(desc);
    default: return true;
    }
}

bool fromLayout(const RImageDesc& desc, uint32_t layout)
{
    switch (layout) {
    case RPixelFormat::MORTON_ROW_FIRST: return RImageUtil::fromMortonRowFirst(desc);
    case RPixelFormat::MORTON_COLUMN_FIRST: return RImageUtil::fromMortonColumnFirst(desc);
    case RPixelFormat::BLOCK_MORTON: return RImageUtil::fromBlockMorton(desc);
    default: return true;
    }
}

} // namespace

bool RImageUtil::untile8x8(uint8_t* dst, const uint8_t* tilePixels, int32_t dstPitch, uint32_t bpp)
{
    switch (bpp) {
    case 8: untile<1>(dst, tilePixels, dstPitch); return true;
    case 16: untile<2>(dst, tilePixels, dstPitch); return true;
    case 24: untile<3>(dst, tilePixels, dstPitch); return true;
    case 32: untile<4>(dst, tilePixels, dstPitch); return true;
    default: return false;
    }
}

bool RImageUtil::tile8x8(uint8_t* tilePixels, const uint8_t* src, int32_t srcPitch, uint32_t bpp)
{
    switch (bpp) {
    case 8: tile<1>(tilePixels, src, srcPitch); return true;
    case 16: tile<2>(tilePixels, src, srcPitch); return true;
    case 24: tile<3>(tilePixels, src, srcPitch); return true;
    case 32: tile<4>(tilePixels, src, srcPitch); return true;
    default: return false;
    }
}

bool RImageUtil::copyRect(const RImageDesc& dst, int dx, int dy, const RImageDesc& srcIn, int sx, int sy, int w,
                          int h, RImageCopyInfo* info)
{
    // A negative start shrinks the size and moves the other image's start by the same amount,
    // which keeps pixels paired. With sx = -3, dx = 0 and w = 10, the copy becomes sx = 0, dx = 3,
    // w = 7.
    if (sx < 0) { w += sx; dx -= sx; sx = 0; }
    if (sy < 0) { h += sy; dy -= sy; sy = 0; }
    if (dx < 0) { w += dx; sx -= dx; dx = 0; }
    if (dy < 0) { h += dy; sy -= dy; dy = 0; }
    w = std::max(0, std::min({w, srcIn.width - sx, dst.width - dx}));
    h = std::max(0, std::min({h, srcIn.height - sy, dst.height - dy}));
    // Both sizes drop to zero together, so info never reports a rectangle like 5 x 0 and testing w
    // alone is enough below.
    if (w == 0 || h == 0)
        w = h = 0;
    if (info) {
        info->copiedWidth = static_cast<uint16_t>(w);
        info->copiedHeight = static_cast<uint16_t>(h);
    }
    // An empty rectangle counts as success, even when an image has no data.
    if (w == 0)
        return true;
    if (!dst.data || !srcIn.data)
        return false;

    const uint32_t dstBpp = bitsPerPixel(dst.format);
    // Equal codes mean equal storage, so bytes move as they are, without converter or layout step.
    // This is also the one route that honours info->blend; differing formats are converted without
    // blending.
    if (dst.format == srcIn.format) {
        if (info && info->blend && (dst.format == RPixelFormat::BGRA8888 || dst.format == RPixelFormat::RGBA8888))
            blend(dst, dx, dy, srcIn, sx, sy, w, h);
        else
            copyRows(pixelAt(dst, dx, dy, dstBpp), pixelAt(srcIn, sx, sy, dstBpp), h, dst.pitch, srcIn.pitch,
                     static_cast<uint32_t>(w) * dstBpp / 8);
        return true;
    }

    const bool srcTiled = RPixelFormat::isTiled(srcIn.format);
    const bool dstTiled = RPixelFormat::isTiled(dst.format);
    const bool untileMode =
        srcTiled && !dstTiled && RPixelFormat::compressedClass(srcIn.format) != RPixelFormat::CLASS_ETC;
    const bool tileMode = dstTiled && !srcTiled;

    RImageDesc src = srcIn;
    // Declared out here because src may point into this block until the function ends; the same
    // holds for decoded.
    rs_ptr<RMemBlock> linearCopy;
    if (const uint32_t layout = RPixelFormat::wholeImageLayout(src.format)) {
        RImageDesc copy;
        linearCopy = allocImage(src.format, src.width, src.height, 0, copy);
        if (!linearCopy.get())
            return false;
        // fromLayout reorders in place, so it must work on a copy and leave the caller's source
        // untouched. The single memcpy relies on the source having the same pitch as the new
        // image.
        std::memcpy(copy.data, src.data, imageBytes(copy));
        if (!fromLayout(copy, layout))
            return false;
        src = copy;
    }

    const uint32_t srcClass = RPixelFormat::compressedClass(src.format);
    const uint32_t dstClass = RPixelFormat::compressedClass(dst.format);
    rs_ptr<RMemBlock> decoded;
    if (srcClass != 0 || dstClass != 0) {
        if (srcClass == dstClass) {
            // Compressed data of one class moves as bytes, never through a
            // pixel routine; rows of another size (ETC with and without
            // alpha) cannot move at all.
            if (bitsPerPixel(src.format) != dstBpp)
                return false;
            copyRows(pixelAt(dst, dx, dy, dstBpp), pixelAt(src, sx, sy, dstBpp), h, dst.pitch, src.pitch,
                     static_cast<uint32_t>(w) * dstBpp / 8);
            return toLayout(dst, RPixelFormat::wholeImageLayout(dst.format));
        }
        if (dstClass != 0 || !RPixelFormat::isDxt(src.format))
            return false;
        RImageDesc rgba;
        decoded = decodeDxt(src, rgba);
        if (!decoded.get())
            return false;
        src = rgba;
    }

    // Base codes are read after src may have been replaced, so a DXT source selects the converter
    // for RGBA8888. srcBpp below depends on the same order.
    const Converter convert =
        selectConverter(RPixelFormat::baseCode(dst.format), RPixelFormat::baseCode(src.format));
    if (!convert)
        return false;
    const uint32_t srcBpp = bitsPerPixel(src.format);

    if (tileMode) {
        if (!isTileWidth(dstBpp))
            return false;
        // Band by band from the rectangle's last row upward: rows of the same
        // code are tiled straight from the source, others converted first
        // into one band of scratch rows.
        const bool plain = RPixelFormat::baseCode(dst.format) == RPixelFormat::baseCode(src.format);
        const int32_t bandPitch = w * static_cast<int32_t>(dstBpp / 8);
        RImageDesc bandDesc;
        rs_ptr<RMemBlock> band;
        if (!plain && !(band = allocImage(RPixelFormat::baseCode(dst.format), w, 8, 0, bandDesc)).get())
            return false;
        uint8_t* start = pixelAt(dst, dx, dy, dstBpp);
        const int pad = tilePad(h);
        const size_t tileBytes = 64 * dstBpp / 8;
        // Only whole tiles move. With h = 20 there are two bands, source rows 19 to 12 and 11 to
        // 4; rows 0 to 3 are not stored.
        for (int i = 0; i < h / 8; ++i) {
            const uint8_t* rows = pixelAt(src, sx, sy + h - 1 - 8 * i, srcBpp);
            int32_t rowPitch = -src.pitch;
            if (!plain) {
                convert(bandDesc.data, rows, w, 8, bandPitch, rowPitch);
                rows = bandDesc.data;
                rowPitch = bandPitch;
            }
            for (int j = 0; j < w / 8; ++j) {
                // A band is eight pitches long and a tile 8 * dstBpp bytes. At 32 bits, tile j = 1
                // starts 256 bytes into its band, while its pixels start 32 bytes into the source
                // row.
                uint8_t* to = start + (static_cast<size_t>(i + pad) * dst.absPitch() + static_cast<size_t>(j) * dstBpp) * 8;
                if (insideImage(dst, to, tileBytes))
                    tile8x8(to, rows + static_cast<size_t>(j) * dstBpp, rowPitch, dstBpp);
            }
        }
    } else if (untileMode) {
        if (!isTileWidth(srcBpp))
            return false;
        const int32_t scratchPitch = w * static_cast<int32_t>(srcBpp / 8);
        RImageDesc scratchDesc;
        const rs_ptr<RMemBlock> scratch = allocImage(RPixelFormat::baseCode(src.format), w, h, 0, scratchDesc);
        if (!scratch.get())
            return false;
        // Cleared because the loop skips partial tiles and tiles outside the image; those pixels
        // are converted from zero bytes.
        std::memset(scratchDesc.data, 0, imageBytes(scratchDesc));
        const uint8_t* start = pixelAt(src, sx, sy, srcBpp);
        const int pad = tilePad(h);
        const size_t tileBytes = 64 * srcBpp / 8;
        for (int i = 0; i < h / 8; ++i) {
            for (int j = 0; j < w / 8; ++j) {
                const uint8_t* from = start + (static_cast<size_t>(i + pad) * src.absPitch() + static_cast<size_t>(j) * srcBpp) * 8;
                uint8_t* to = scratchDesc.data + static_cast<size_t>(i) * 8 * scratchPitch + static_cast<size_t>(j) * srcBpp;
                if (insideImage(src, from, tileBytes))
                    untile8x8(to, from, scratchPitch, srcBpp);
            }
        }
        // Scratch row 0 goes to the rectangle's last row and the negative pitch climbs from there,
        // undoing the bottom-up order used when tiling.
        convert(pixelAt(dst, dx, dy + h - 1, dstBpp), scratchDesc.data, w, h, -dst.pitch, scratchPitch);
    } else {
        convert(pixelAt(dst, dx, dy, dstBpp), pixelAt(src, sx, sy, srcBpp), w, h, dst.pitch, src.pitch);
    }
    return toLayout(dst, RPixelFormat::wholeImageLayout(dst.format));
}
