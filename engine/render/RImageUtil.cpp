/*
 * Sizes, allocates and draws into images, and derives the masks and power-of-two sides for Morton
 * layouts. The format code drives the work: its compressed class is looked at first for the bit
 * count, and the base code settles the rest. allocImage takes its block size from storageBytes,
 * and fillRect clips before it writes through setPixel. No state is kept between calls, but a
 * descriptor's data pointer must be set before pixels are written.
 */
#include "engine/render/RImageUtil.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "engine/render/RImageRect.h"
#include "engine/render/RPixelFormat.h"

namespace {

// Index of (column, row) inside an 8x8 tile: column on the even bits.
uint32_t tileIndex(uint32_t column, uint32_t row)
{
    // Interleaves three bits of each coordinate: column 3, row 5 gives 1 + 4 from the column and 2
    // + 32 from the row, index 39.
    return (column & 1) | ((row & 1) << 1) | ((column & 2) << 1) | ((row & 2) << 2) | ((column & 4) << 2)
        | ((row & 4) << 3);
}

void store16(uint8_t* p, uint32_t v)
{
    // Storing byte by byte puts the low byte first on any host and lets p be unaligned.
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

} // namespace

uint32_t RImageUtil::bitsPerPixel(uint32_t format)
{
    const uint32_t base = RPixelFormat::baseCode(format);
    switch (RPixelFormat::compressedClass(format)) {
    case 0:
        break;
    case RPixelFormat::CLASS_ETC:
    case RPixelFormat::CLASS_ETC_B:
        // The base code tells ETC data with alpha (8 bits) from data without (4); other bases give
        // 0, the mark of an unknown size.
        return base == RPixelFormat::RGBA8888 ? 8 : base == RPixelFormat::RGB888 ? 4 : 0;
    case RPixelFormat::CLASS_PVRTC4:
    case RPixelFormat::CLASS_4BIT_B:
    case RPixelFormat::CLASS_DXT1:
        return 4;
    case RPixelFormat::CLASS_PVRTC2:
    case RPixelFormat::CLASS_2BIT_B:
        return 2;
    case RPixelFormat::CLASS_DXT3:
    case RPixelFormat::CLASS_DXT5:
        return 8;
    default:
        return 0;
    }
    switch (base) {
    case 1: case 2: case 3: case 4: case 42:
        return 32;
    case 20: case 21:
        return 24;
    case 10: case 11: case 12: case 13: case 30: case 31: case 41: case 50: case 51:
        return 16;
    case 40: case 52: case 53: case 60: case 100: case 120: case 121:
        return 8;
    case 43: case 61:
        return 4;
    default:
        return 0;
    }
}

int64_t RImageUtil::storageBytes(const RImageDesc& desc)
{
    // DXT heights round up to whole blocks: 5 pixel rows are stored as 8.
    const int64_t rows = RPixelFormat::dxtBlockBytes(desc.format) ? (desc.height + 3) / 4 * 4 : desc.height;
    return static_cast<int64_t>(desc.absPitch()) * rows;
}

rs_ptr<RMemBlock> RImageUtil::allocImage(uint32_t format, int width, int height, int heapIndex, RImageDesc& desc)
{
    desc.init(format, width, height);
    const int64_t size = storageBytes(desc);
    // The size is checked in 64 bits before the cast below, which would otherwise truncate it. On
    // failure desc is already initialised, but its data is not set here.
    if (size <= 0 || size > std::numeric_limits<int32_t>::max())
        return rs_ptr<RMemBlock>();
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(heapIndex < 0 ? 0 : heapIndex, static_cast<int32_t>(size), 4);
    if (block.get())
        desc.data = block->data();
    return block;
}

void RImageUtil::setPixel(const RImageDesc& desc, int x, int y, uint32_t colour)
{
    const uint32_t bytesPerPixel = desc.bitsPerPixel / 8u;
    uint8_t* p;
    if (RPixelFormat::isTiled(desc.format)) {
        // Tiled images count rows from the bottom, so y = height - 1 falls in band 0.
        const uint32_t fromBottom = static_cast<uint32_t>(desc.height - 1 - y);
        const uint32_t band = fromBottom / 8;
        const uint32_t index = tileIndex(static_cast<uint32_t>(x) % 8, fromBottom % 8);
        // A band is eight pixel rows, a tile 64 consecutive pixels. With 16 bits per pixel, pitch
        // 32 and height 16, pixel (9, 2) has fromBottom 13: band 1, tile 1, index 35, so the
        // offset is 256 + (64 + 35) * 2 = 454.
        p = desc.data + static_cast<size_t>(band) * desc.absPitch() * 8
            + (static_cast<size_t>(x / 8) * 64 + index) * desc.bitsPerPixel / 8;
    } else {
        p = desc.row(y) + static_cast<size_t>(x) * bytesPerPixel;
    }
    const uint8_t r = static_cast<uint8_t>(colour);
    const uint8_t g = static_cast<uint8_t>(colour >> 8);
    const uint8_t b = static_cast<uint8_t>(colour >> 16);
    const uint8_t a = static_cast<uint8_t>(colour >> 24);
    switch (RPixelFormat::baseCode(desc.format)) {
    case 1: p[0] = b; p[1] = g; p[2] = r; p[3] = a; break;
    case 2: p[0] = r; p[1] = g; p[2] = b; p[3] = a; break;
    case 3: p[0] = a; p[1] = r; p[2] = g; p[3] = b; break;
    case 4: p[0] = a; p[1] = b; p[2] = g; p[3] = r; break;
    case 10: packRGBA4444(p, r, g, b, a); break;
    case 11: packRGBA4444(p, b, g, r, a); break;
    case 12: packRGBA4444(p, a, r, g, b); break;
    case 13: packRGBA4444(p, a, b, g, r); break;
    case 20: p[0] = r; p[1] = g; p[2] = b; break;
    case 21: p[0] = b; p[1] = g; p[2] = r; break;
    // Red takes the low five bits here and blue in case 31: r 255, g 128, b 0 gives 31 + (32 << 5)
    // = 0x041F.
    case 30: store16(p, (r >> 3) | ((g >> 2) << 5) | ((b >> 3) << 11)); break;
    case 31: store16(p, (b >> 3) | ((g >> 2) << 5) | ((r >> 3) << 11)); break;
    // Luminance is taken straight from red, with no weighting of the channels.
    case 40: case 100: case 101: case 120: case 121: p[0] = r; break;
    case 50: p[0] = r; p[1] = a; break;
    case 51: p[0] = a; p[1] = r; break;
    case 52: p[0] = static_cast<uint8_t>((r & 0xF0) | (a >> 4)); break;
    case 53: p[0] = static_cast<uint8_t>((a & 0xF0) | (r >> 4)); break;
    case 60: p[0] = a; break;
    default: break;
    }
}

void RImageUtil::fillRect(const RImageDesc& desc, int x, int y, int w, int h, uint32_t colour)
{
    RImageRect rect{x, y, x + w, y + h};
    // A negative size extends left or up from the start: x 10 with w -4 covers columns 6 to 9.
    if (rect.x1 < rect.x0)
        std::swap(rect.x0, rect.x1);
    if (rect.y1 < rect.y0)
        std::swap(rect.y0, rect.y1);
    if (!rect.intersect(RImageRect{0, 0, desc.width, desc.height}))
        return;
    for (int py = rect.y0; py < rect.y1; ++py)
        for (int px = rect.x0; px < rect.x1; ++px)
            setPixel(desc, px, py, colour);
}

void RImageUtil::mortonMasks(RMortonMasks& masks, uint32_t width, uint32_t height)
{
    // The bits needed for the largest coordinate: 16 gives 4, 17 gives 5, and both 0 and 1 give 0.
    const uint32_t bw = static_cast<uint32_t>(std::bit_width(width ? width - 1 : 0u));
    const uint32_t bh = static_cast<uint32_t>(std::bit_width(height ? height - 1 : 0u));
    // 64-bit arithmetic: a side of 2^32 would shift a 32-bit value by 32.
    const auto low = [](uint32_t bits) { return (uint64_t{1} << bits) - 1; };
    masks.shift = std::min(bw, bh);
    masks.lowMask = static_cast<uint32_t>(low(masks.shift));
    masks.highMask = ~masks.lowMask;
    if (bw >= bh) {
        // The longer side's bits above the interleaved square part. For 16x4, bw is 4 and bh is 2,
        // so lowMask is 3 and extraMaskX is 0xFFFFFFF0. Equal sides also take this branch.
        masks.extraMaskX = static_cast<uint32_t>(~low(bh) << bh);
        masks.extraMaskY = 0;
    } else {
        masks.extraMaskX = 0;
        masks.extraMaskY = static_cast<uint32_t>(~low(bw) << bw);
    }
}

int32_t RImageUtil::nextPowerOfTwoClamped(int32_t n)
{
    if (n < 0)
        return 8;
    // Clamping first also keeps the doubling below from overflowing.
    if (n > 8192)
        return 8192;
    int32_t p = 1;
    while (p < n)
        p <<= 1;
    // Results run from 8 to 8192: 0 to 8 give 8, and 9 gives 16.
    return std::max(p, 8);
}
