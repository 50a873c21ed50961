#pragma once
#include <cstdint>

// The 32-bit pixel-format word: a base code in bits 0-11, a compressed class
// in bits 12-19 and layout marks above. The base codes name the byte order
// or packing of one pixel; a compressed class carries in its base code the
// format a block decodes to (2 with alpha, 20 without).
struct RPixelFormat {
    static constexpr uint32_t BASE_MASK = 0x00000FFFu;
    static constexpr uint32_t CLASS_MASK = 0x000FF000u;
    static constexpr uint32_t TILE_MASK = 0x00300000u;
    static constexpr uint32_t MORTON_ROW_FIRST = 0x00400000u;
    static constexpr uint32_t MORTON_COLUMN_FIRST = 0x00800000u;
    static constexpr uint32_t BLOCK_MORTON = 0x02000000u;
    static constexpr uint32_t VARIANT_565 = 0x10000000u;

    // Base codes.
    static constexpr uint32_t BGRA8888 = 1;
    static constexpr uint32_t RGBA8888 = 2;
    static constexpr uint32_t ARGB8888 = 3;
    static constexpr uint32_t ABGR8888 = 4;
    static constexpr uint32_t RGBA4444 = 10;
    static constexpr uint32_t BGRA4444 = 11;
    static constexpr uint32_t ARGB4444 = 12;
    static constexpr uint32_t ABGR4444 = 13;
    static constexpr uint32_t RGB888 = 20;
    static constexpr uint32_t BGR888 = 21;
    static constexpr uint32_t RGB565 = 30;
    static constexpr uint32_t BGR565 = 31;
    static constexpr uint32_t L8 = 40;
    static constexpr uint32_t L16 = 41;
    static constexpr uint32_t L32 = 42;
    static constexpr uint32_t L4 = 43;
    static constexpr uint32_t LA88 = 50;
    static constexpr uint32_t AL88 = 51;
    static constexpr uint32_t LA44 = 52;
    static constexpr uint32_t AL44 = 53;
    static constexpr uint32_t A8 = 60;
    static constexpr uint32_t A4 = 61;
    static constexpr uint32_t INDEX8 = 100;
    static constexpr uint32_t BYTE_NO_SIZE = 101;
    static constexpr uint32_t BYTE_ALPHA = 120;
    static constexpr uint32_t BYTE_OPAQUE = 121;

    // Compressed classes (bits 12-19 in place).
    static constexpr uint32_t CLASS_ETC = 0x01000u;
    static constexpr uint32_t CLASS_ETC_B = 0x02000u;
    static constexpr uint32_t CLASS_PVRTC4 = 0x11000u;
    static constexpr uint32_t CLASS_PVRTC2 = 0x12000u;
    static constexpr uint32_t CLASS_4BIT_B = 0x14000u;
    static constexpr uint32_t CLASS_2BIT_B = 0x18000u;
    static constexpr uint32_t CLASS_DXT1 = 0x81000u;
    static constexpr uint32_t CLASS_DXT3 = 0x82000u;
    static constexpr uint32_t CLASS_DXT5 = 0x84000u;

    static constexpr uint32_t DXT1 = CLASS_DXT1 | RGBA8888;
    static constexpr uint32_t DXT1_OPAQUE = CLASS_DXT1 | RGB888;
    static constexpr uint32_t DXT3 = CLASS_DXT3 | RGBA8888;
    static constexpr uint32_t DXT5 = CLASS_DXT5 | RGBA8888;

    static constexpr uint32_t baseCode(uint32_t format) { return format & BASE_MASK; }
    static constexpr uint32_t compressedClass(uint32_t format) { return format & CLASS_MASK; }
    static constexpr bool isTiled(uint32_t format) { return (format & TILE_MASK) != 0; }
    static constexpr bool isDxt(uint32_t format) { return dxtBlockBytes(format) != 0; }
    // Bytes of one 4x4 block of a DXT class, or 0.
    static constexpr uint32_t dxtBlockBytes(uint32_t format)
    {
        const uint32_t c = compressedClass(format);
        return c == CLASS_DXT1 ? 8 : (c == CLASS_DXT3 || c == CLASS_DXT5) ? 16 : 0;
    }
    // The whole-image layout bit of a format (row-first Morton, else
    // column-first, else block Morton), or 0.
    static constexpr uint32_t wholeImageLayout(uint32_t format)
    {
        if (format & MORTON_ROW_FIRST)
            return MORTON_ROW_FIRST;
        if (format & MORTON_COLUMN_FIRST)
            return MORTON_COLUMN_FIRST;
        return format & BLOCK_MORTON;
    }

    // Whether pixels of the format carry alpha (class first, then base code).
    static bool hasAlpha(uint32_t format);
};
