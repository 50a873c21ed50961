/*
 * Streams chunks straight into one buffer. Beginning a chunk writes its id and a zero size and
 * puts the position of that size on the m_open stack; end pops the entry and fills the size in.
 * Every begin therefore needs its own end before finish sets the outer FORM size. The chunk
 * methods are built from these steps and the small value writers.
 */
#include "tools/lwo/LwoWriter.h"

#include <cstring>

LwoWriter::LwoWriter()
{
    id("FORM");
    m_out.u32be(0);
    id("LWO2");
}

void LwoWriter::id(std::string_view fourCharacters)
{
    char bytes[4] = {' ', ' ', ' ', ' '};
    std::memcpy(bytes, fourCharacters.data(), std::min<size_t>(4, fourCharacters.size()));
    m_out.bytes(bytes, 4);
}

void LwoWriter::beginChunk(std::string_view chunkId)
{
    id(chunkId);
    m_open.emplace_back(m_out.size(), 4);
    m_out.u32be(0);
}

void LwoWriter::beginSubChunk(std::string_view chunkId)
{
    id(chunkId);
    m_open.emplace_back(m_out.size(), 2);
    m_out.u16be(0);
}

// Needs an open chunk. The size leaves out its own field and the pad byte, yet the pad counts
// towards the enclosing chunk.
void LwoWriter::end()
{
    const auto [offset, width] = m_open.back();
    m_open.pop_back();
    const size_t size = m_out.size() - offset - size_t(width);
    if (width == 4)
        m_out.patchBE(offset, uint32_t(size));
    else
        m_out.patchBE(offset, uint16_t(size));
    if (size & 1)
        m_out.u8(0);
}

void LwoWriter::f4(float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    m_out.u32be(bits);
}

void LwoWriter::vx(uint32_t index)
{
    // A first byte of 0xFF tells readers the long form: 0xFEFF is stored as FE FF, 0xFF00 as FF 00
    // FF 00. Indices must fit 24 bits.
    if (index < 0xFF00) {
        m_out.u16be(uint16_t(index));
    } else {
        m_out.u32be(0xFF000000u | (index & 0xFFFFFF));
    }
}

void LwoWriter::s0(std::string_view bytes)
{
    m_out.bytes(bytes.data(), bytes.size());
    m_out.u8(0);
    if ((bytes.size() + 1) & 1)
        m_out.u8(0);
}

void LwoWriter::layer(uint16_t number, std::string_view name)
{
    beginChunk("LAYR");
    u16(number);
    u16(0);
    f4(0);
    f4(0);
    f4(0);
    s0(name);
    end();
}

void LwoWriter::points(const std::vector<float>& xyz)
{
    beginChunk("PNTS");
    for (const float v : xyz)
        f4(v);
    end();
}

void LwoWriter::polygons(const std::vector<std::vector<uint32_t>>& faces)
{
    beginChunk("POLS");
    id("FACE");
    for (const std::vector<uint32_t>& face : faces) {
        // LWO2 keeps the count in the low ten bits, so a face can have at most 1023 vertices.
        u16(uint16_t(face.size()));
        for (const uint32_t v : face)
            vx(v);
    }
    end();
}

void LwoWriter::tags(const std::vector<std::string>& names)
{
    beginChunk("TAGS");
    for (const std::string& name : names)
        s0(name);
    end();
}

void LwoWriter::polygonTags(std::string_view type, const std::vector<std::pair<uint32_t, uint16_t>>& pairs)
{
    beginChunk("PTAG");
    id(type);
    for (const auto& [polygon, tag] : pairs) {
        vx(polygon);
        u16(tag);
    }
    end();
}

void LwoWriter::vertexMap(std::string_view type, uint16_t dimension,
                          const std::vector<std::pair<uint32_t, std::vector<float>>>& entries)
{
    beginChunk("VMAP");
    id(type);
    u16(dimension);
    s0("map");
    for (const auto& [point, values] : entries) {
        vx(point);
        // No count is stored per entry, so each one needs exactly dimension values.
        for (const float v : values)
            f4(v);
    }
    end();
}

void LwoWriter::clip(uint32_t index, std::string_view path)
{
    beginChunk("CLIP");
    u32(index);
    beginSubChunk("STIL");
    s0(path);
    end();
    end();
}

void LwoWriter::beginSurface(std::string_view name)
{
    beginChunk("SURF");
    s0(name);
    s0("");
}

// Belongs inside an open surface. IMAP holds CHAN and OPAC and closes before IMAG and WRAP, which
// sit directly in BLOK. With a one-byte ordinal and a short clip index, IMAP holds 2 + 10 + 14 =
// 26 bytes and BLOK 32 + 8 + 10 = 50.
void LwoWriter::imageBlock(std::string_view ordinal, uint32_t clip, uint16_t opacityType, uint16_t widthWrap,
                           uint16_t heightWrap)
{
    beginSubChunk("BLOK");
    beginSubChunk("IMAP");
    s0(ordinal);
    beginSubChunk("CHAN");
    id("COLR");
    end();
    beginSubChunk("OPAC");
    u16(opacityType);
    f4(1.0f);
    vx(0);
    end();
    end();
    beginSubChunk("IMAG");
    vx(clip);
    end();
    beginSubChunk("WRAP");
    u16(widthWrap);
    u16(heightWrap);
    end();
    end();
}

std::vector<uint8_t> LwoWriter::finish()
{
    // The FORM size leaves out the id and the size field, 8 bytes together.
    m_out.patchBE(4, uint32_t(m_out.size() - 8));
    return m_out.buffer();
}
