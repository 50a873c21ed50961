/*
 * Answers whether a format word has alpha: the compressed class decides first, and the base code
 * counts only for uncompressed formats or classes that exist both with and without alpha.
 */
#include "engine/render/RPixelFormat.h"

bool RPixelFormat::hasAlpha(uint32_t format)
{
    const uint32_t base = baseCode(format);
    switch (compressedClass(format)) {
    case 0:
        break;
    case CLASS_DXT3:
    case CLASS_DXT5:
        return true;
    case CLASS_ETC:
    // DXT1 (0x81002) has base code 2 and gives true; DXT1_OPAQUE (0x81014) has 20 and gives false.
    case CLASS_ETC_B:
    case CLASS_PVRTC4:
    case CLASS_PVRTC2:
    case CLASS_4BIT_B:
    case CLASS_2BIT_B:
    case CLASS_DXT1:
        return base == RGBA8888;
    default:
        return false;
    }
    switch (base) {
    case BGRA8888: case RGBA8888: case ARGB8888: case ABGR8888:
    case RGBA4444: case BGRA4444: case ARGB4444: case ABGR4444:
    case LA88: case AL88: case LA44: case AL44:
    case A8: case A4:
    case INDEX8: case BYTE_ALPHA:
        return true;
    default:
        return false;
    }
}
