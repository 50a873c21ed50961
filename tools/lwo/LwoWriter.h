#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RByteWriter.h"

// Writes LWO2 files: a FORM of big-endian chunks and sub-chunks whose sizes
// are patched when they end, with the format's S0 strings and VX indices.
// Chunks and sub-chunks nest in the order they are begun.
class LwoWriter {
public:
    LwoWriter();

    void beginChunk(std::string_view id);
    void beginSubChunk(std::string_view id);
    // Ends the innermost open chunk or sub-chunk.
    void end();

    void id(std::string_view fourCharacters);
    void u16(uint16_t v) { m_out.u16be(v); }
    void u32(uint32_t v) { m_out.u32be(v); }
    void f4(float v);
    // Two bytes below 0xFF00, else 0xFF and three index bytes.
    void vx(uint32_t index);
    // The bytes, a zero and a pad zero when the stored length is odd.
    void s0(std::string_view bytes);

    // Common chunks.
    void layer(uint16_t number, std::string_view name);
    void points(const std::vector<float>& xyz);
    void polygons(const std::vector<std::vector<uint32_t>>& faces);
    void tags(const std::vector<std::string>& names);
    // (polygon, tag) pairs of a PTAG of the type.
    void polygonTags(std::string_view type, const std::vector<std::pair<uint32_t, uint16_t>>& pairs);
    // A VMAP of the type ("TXUV", "RGB ", "RGBA") and dimension; entries are
    // a point index and dimension values each.
    void vertexMap(std::string_view type, uint16_t dimension, const std::vector<std::pair<uint32_t, std::vector<float>>>& entries);

    // A CLIP of one still image.
    void clip(uint32_t index, std::string_view path);
    // A SURF with its name and an empty source, left open for sub-chunks.
    void beginSurface(std::string_view name);
    // A surface's image-map BLOK on a clip, with its opacity type and wraps.
    void imageBlock(std::string_view ordinal, uint32_t clip, uint16_t opacityType, uint16_t widthWrap,
                    uint16_t heightWrap);

    // The file with the FORM size patched.
    std::vector<uint8_t> finish();

private:
    RByteWriter m_out;
    // Offsets of the size fields of open chunks (4 bytes) and sub-chunks (2).
    std::vector<std::pair<size_t, int>> m_open;
};
