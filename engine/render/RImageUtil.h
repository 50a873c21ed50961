#pragma once
#include <cstdint>

#include "engine/core/RMemBlock.h"
#include "engine/render/RImageCopyInfo.h"
#include "engine/render/RImageDesc.h"
#include "engine/render/RImageElementLayout.h"
#include "engine/render/RMortonMasks.h"

// Operations on image descriptors: sizes and storage, single pixels and
// rectangles, the whole-image layouts, and the converting rectangle copy.
// Colour words hold R in bits 0-7, G 8-15, B 16-23, A 24-31.
class RImageUtil {
public:
    // (destination, source, width in pixels, rows, destination pitch, source
    // pitch); each pointer is the first pixel of the first row, and each row
    // advances by its signed pitch.
    using Converter = void (*)(uint8_t* dst, const uint8_t* src, int width, int height,
                               int32_t dstPitch, int32_t srcPitch);

    static uint32_t bitsPerPixel(uint32_t format);
    // The bytes an image's storage holds: |pitch| x height, and for DXT
    // whole rows of blocks (a row of blocks spans four pixel rows).
    static int64_t storageBytes(const RImageDesc& desc);
    // A linear image in a new heap block of storageBytes (heap -1: the
    // default heap); null when the format has no size, the size does not fit a block, or the
    // heap gives nothing. The caller keeps the block while using desc.
    static rs_ptr<RMemBlock> allocImage(uint32_t format, int width, int height, int heapIndex,
                                        RImageDesc& desc);
    // No bounds check: x and y must lie inside the image.
    static void setPixel(const RImageDesc& desc, int x, int y, uint32_t colour);
    static void fillRect(const RImageDesc& desc, int x, int y, int w, int h, uint32_t colour);
    // c0 in bits 0-3 of the little-endian word, c1 in 4-7, c2 in 8-11, c3
    // in 12-15, each the channel's top four bits. Inline: the conversion
    // routines call it for every pixel.
    static void packRGBA4444(uint8_t out[2], uint8_t c0, uint8_t c1, uint8_t c2, uint8_t c3)
    {
        out[0] = static_cast<uint8_t>((c1 & 0xF0) | (c0 >> 4));
        out[1] = static_cast<uint8_t>((c3 & 0xF0) | (c2 >> 4));
    }
    static void mortonMasks(RMortonMasks& masks, uint32_t width, uint32_t height);
    static int32_t nextPowerOfTwoClamped(int32_t n);

    // Whole-image layouts, in place on the image's bytes; false (image
    // unchanged) for sizes that are not powers of two and formats below 8
    // bits per pixel.
    static bool elementLayout(RImageElementLayout& layout, const RImageDesc& desc);
    static bool toMortonRowFirst(const RImageDesc& desc);
    static bool fromMortonRowFirst(const RImageDesc& desc);
    static bool toMortonColumnFirst(const RImageDesc& desc);
    static bool fromMortonColumnFirst(const RImageDesc& desc);
    static bool toBlockMorton(const RImageDesc& desc);
    static bool fromBlockMorton(const RImageDesc& desc);

    // Copies and converts a rectangle, clipped to both images. Each image's
    // storage holds storageBytes of its descriptor.
    static bool copyRect(const RImageDesc& dst, int dx, int dy, const RImageDesc& src, int sx, int sy,
                         int width, int height, RImageCopyInfo* info);
    // The routine for a pair of base codes (the plain row copy for equal
    // codes), or null for an unsupported pair.
    static Converter selectConverter(uint32_t dstCode, uint32_t srcCode);
    static void copyRows(uint8_t* dst, const uint8_t* src, int rows, int32_t dstPitch, int32_t srcPitch,
                         uint32_t bytesPerRow);
    // One 8x8 tile of 64 pixels in Morton order to and from linear rows;
    // false for widths other than 8, 16, 24 and 32 bits per pixel.
    static bool untile8x8(uint8_t* dst, const uint8_t* tile, int32_t dstPitch, uint32_t bitsPerPixel);
    static bool tile8x8(uint8_t* tile, const uint8_t* src, int32_t srcPitch, uint32_t bitsPerPixel);
};
