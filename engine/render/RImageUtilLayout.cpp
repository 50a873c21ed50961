#include <bit>
#include <cstring>
#include <vector>

#include "engine/render/RImageUtil.h"
#include "engine/render/RPixelFormat.h"

// The three whole-image layouts: a linear image of power-of-two size is
// reordered element by element (pixels, or 4x4 blocks of a DXT image)
// through one scratch copy.

namespace {

enum class Layout { MortonRowFirst, MortonColumnFirst, BlockMorton };

// The even-numbered bits of i packed together (bit 2k becomes bit k), cut to 16 bits.
uint32_t evenBits(uint32_t i)
{
    i &= 0x55555555u;
    i = (i | (i >> 1)) & 0x33333333u;
    i = (i | (i >> 2)) & 0x0F0F0F0Fu;
    i = (i | (i >> 4)) & 0x00FF00FFu;
    return (i | (i >> 8)) & 0x0000FFFFu;
}

uint32_t oddBits(uint32_t i) { return evenBits(i >> 1); }

bool isPowerOfTwo(uint32_t v) { return (v & (v - 1)) == 0; }

struct Position {
    uint32_t row;
    uint32_t column;
};

Position position(Layout layout, uint32_t i, const RMortonMasks& m, uint32_t g)
{
    switch (layout) {
    case Layout::MortonRowFirst:
        return {(evenBits(i) & m.lowMask) | ((i & m.extraMaskY) >> m.shift),
                (oddBits(i) & m.lowMask) | ((i & m.extraMaskX) >> m.shift)};
    case Layout::MortonColumnFirst:
        return {(oddBits(i) & m.lowMask) | ((i & m.extraMaskY) >> m.shift),
                (evenBits(i) & m.lowMask) | ((i & m.extraMaskX) >> m.shift)};
    case Layout::BlockMorton:
        break;
    }
    const uint32_t e3 = evenBits(i & 0x3F);
    const uint32_t o3 = oddBits(i & 0x3F);
    const uint32_t sideMask = static_cast<uint32_t>((uint64_t{1} << g) - 1);
    const uint32_t column = ((e3 & m.lowMask) | ((i & m.extraMaskX & 0x3F) >> m.shift)) + ((i >> 3) & (sideMask & ~7u));
    const uint32_t row = ((o3 & m.lowMask) | ((i & m.extraMaskY & 0x3F) >> m.shift))
        + static_cast<uint32_t>((uint64_t{i} & (~uint64_t{7} << g)) >> g);
    return {row, column};
}

// The block rule is made for images of at least 8 x 8 elements; on smaller
// ones (an image narrower than 8 elements and taller than wide) it can map
// indices outside the image or onto each other. Small shapes are checked
// and refused when that happens.
bool blockRuleFits(const RImageElementLayout& el, const RMortonMasks& masks, uint32_t g)
{
    if (el.elementsX >= 8 && el.elementsY >= 8)
        return true;
    const size_t count = static_cast<size_t>(el.elementsX) * el.elementsY;
    std::vector<bool> seen(count, false);
    for (uint32_t i = 0; i < count; ++i) {
        const Position pos = position(Layout::BlockMorton, i, masks, g);
        if (pos.row >= el.elementsY || pos.column >= el.elementsX)
            return false;
        const size_t at = static_cast<size_t>(pos.row) * el.elementsX + pos.column;
        if (seen[at])
            return false;
        seen[at] = true;
    }
    return true;
}

bool reorder(const RImageDesc& desc, Layout layout, bool intoLayout)
{
    if (!isPowerOfTwo(desc.width) || !isPowerOfTwo(desc.height))
        return false;
    RImageElementLayout el;
    if (!RImageUtil::elementLayout(el, desc))
        return false;
    RMortonMasks masks;
    RImageUtil::mortonMasks(masks, el.elementsX, el.elementsY);
    const uint32_t g = static_cast<uint32_t>(std::bit_width(el.elementsX ? el.elementsX - 1 : 0u));
    if (layout == Layout::BlockMorton && !blockRuleFits(el, masks, g))
        return false;
    RImageDesc scratchDesc;
    const rs_ptr<RMemBlock> scratch = RImageUtil::allocImage(desc.format, desc.width, desc.height, 0, scratchDesc);
    if (!scratch.get())
        return false;
    // The rows the layout moves; a DXT scratch block also holds a partial
    // last row of blocks, which the layout leaves alone.
    std::memcpy(scratch->data(), desc.data, static_cast<size_t>(scratchDesc.absPitch()) * scratchDesc.height);

    const uint64_t total = static_cast<uint64_t>(el.elementsY) * el.rowBytes;
    const uint8_t* from = scratch->data();
    for (uint32_t i = 0; static_cast<uint64_t>(i) * el.bytesPerElement < total; ++i) {
        const Position pos = position(layout, i, masks, g);
        const size_t linear = static_cast<size_t>(pos.row) * el.rowBytes + static_cast<size_t>(pos.column) * el.bytesPerElement;
        const size_t ordered = static_cast<size_t>(i) * el.bytesPerElement;
        if (intoLayout)
            std::memcpy(desc.data + ordered, from + linear, el.bytesPerElement);
        else
            std::memcpy(desc.data + linear, from + ordered, el.bytesPerElement);
    }
    return true;
}

} // namespace

bool RImageUtil::elementLayout(RImageElementLayout& layout, const RImageDesc& desc)
{
    switch (RPixelFormat::compressedClass(desc.format)) {
    case RPixelFormat::CLASS_DXT1:
        layout = {desc.width / 4u, desc.height / 4u, 8, desc.width / 4u * 8};
        return true;
    case RPixelFormat::CLASS_DXT3:
    case RPixelFormat::CLASS_DXT5:
        layout = {desc.width / 4u, desc.height / 4u, 16, desc.width / 4u * 16};
        return true;
    default:
        break;
    }
    const uint32_t bpp = bitsPerPixel(desc.format);
    layout = {desc.width, desc.height, bpp / 8, 0};
    if (bpp < 8)
        return false;
    layout.rowBytes = desc.width * layout.bytesPerElement;
    return true;
}

bool RImageUtil::toMortonRowFirst(const RImageDesc& desc) { return reorder(desc, Layout::MortonRowFirst, true); }
bool RImageUtil::fromMortonRowFirst(const RImageDesc& desc) { return reorder(desc, Layout::MortonRowFirst, false); }
bool RImageUtil::toMortonColumnFirst(const RImageDesc& desc) { return reorder(desc, Layout::MortonColumnFirst, true); }
bool RImageUtil::fromMortonColumnFirst(const RImageDesc& desc) { return reorder(desc, Layout::MortonColumnFirst, false); }
bool RImageUtil::toBlockMorton(const RImageDesc& desc) { return reorder(desc, Layout::BlockMorton, true); }
bool RImageUtil::fromBlockMorton(const RImageDesc& desc) { return reorder(desc, Layout::BlockMorton, false); }
