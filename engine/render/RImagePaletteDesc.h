#pragma once
#include <cstdint>

// Index pixels with their 256-entry palette (bytes R, G, B, A).
struct RImagePaletteDesc {
    uint8_t* pixels = nullptr;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t bitsPerPixel = 0;
    int32_t pitch = 0;
    uint8_t* palette = nullptr;
    uint32_t paletteFormat = 0;
    uint32_t paletteEntries = 0;
};
