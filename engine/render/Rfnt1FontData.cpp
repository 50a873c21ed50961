#include "engine/render/Rfnt1FontData.h"

#include <utility>

#include "engine/core/RByteReader.h"

namespace qx::fmt_rfnt1 {

FontData::FontData(rs_ptr<RMemBlock> file, rs_ptr<RTexture> texture)
    : m_file(std::move(file)), m_texture{std::move(texture)}
{
    m_valid = readHeader();
}

bool FontData::readHeader()
{
    if (!m_file)
        return false;
    RByteReader reader(m_file->data(), static_cast<size_t>(m_file->size()));
    uint8_t magic[2] = {};
    uint32_t tableUnits = 0;
    uint32_t recordOffset = 0;
    reader.bytes(magic, 2);
    reader.u8(m_flags);
    reader.seek(8);
    reader.u32(tableUnits);
    reader.u32(recordOffset);
    reader.seek(20);
    reader.u16(m_glyphCount);
    reader.u16(m_recordSize);
    reader.u16(m_cellWidth);
    reader.u16(m_cellHeight);
    reader.u16(m_cellsPerColumn);
    if (!reader.ok() || magic[0] != 'F' || magic[1] != 'D' || m_cellsPerColumn == 0)
        return false;
    // Every range is checked against the file in 64 bits: offsets and sizes
    // come from the header as they are.
    const uint64_t size = reader.size();
    const uint64_t tableStart = kHeaderSize + uint64_t{tableUnits} * 2;
    const uint64_t recordStart = kHeaderSize + uint64_t{recordOffset};
    // The advance is the first int16 of a record.
    if (m_glyphCount != 0 && m_recordSize < 2)
        return false;
    if (tableStart + uint64_t{m_glyphCount} * 2 > size
        || recordStart + uint64_t{m_recordSize} * m_glyphCount > size)
        return false;
    m_tableStart = static_cast<uint32_t>(tableStart);
    m_recordStart = static_cast<uint32_t>(recordStart);
    return true;
}

bool FontData::isValid() const
{
    return m_valid;
}

int32_t FontData::getGlyphIndex(uint16_t character) const
{
    if (!m_valid)
        return -1;
    const RByteReader table(m_file->data() + m_tableStart, size_t{m_glyphCount} * 2);
    int32_t low = 0;
    int32_t high = static_cast<int32_t>(m_glyphCount) - 1;
    while (low <= high) {
        const int32_t middle = low + (high - low) / 2;
        uint16_t code = 0;
        table.peekLE(static_cast<size_t>(middle) * 2, code);
        if (code == character)
            return middle;
        if (code < character)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -1;
}

RPointT<float> FontData::getGlyphPos(int32_t index) const
{
    if (!m_valid)
        return {};
    // Each product is kept to 16 signed bits, as the cell corners are.
    const int16_t x = static_cast<int16_t>(int64_t{m_cellWidth} * (index / m_cellsPerColumn));
    const int16_t y = static_cast<int16_t>(int64_t{index % m_cellsPerColumn} * m_cellHeight);
    return m_scale.apply(x, y);
}

RPointT<float> FontData::getGlyphCellSize(int32_t) const
{
    return m_scale.apply(m_cellWidth, m_cellHeight);
}

RPointT<float> FontData::getGlyphOffset(int32_t) const
{
    return {};
}

float FontData::getCellWidth() const
{
    return m_cellWidth * m_scale.inverseX;
}

float FontData::getCellHeight() const
{
    return m_cellHeight * m_scale.inverseY;
}

float FontData::getGlyphAdvance(int32_t index) const
{
    if (!m_valid)
        return 0.0f;
    if (m_flags & kFixedAdvance)
        return getCellWidth();
    if (index < 0 || index >= m_glyphCount)
        return 0.0f;
    const RByteReader records(m_file->data(), static_cast<size_t>(m_file->size()));
    uint16_t advance = 0;
    records.peekLE(m_recordStart + static_cast<size_t>(index) * m_recordSize, advance);
    return static_cast<int16_t>(advance) * m_scale.inverseX;
}

float FontData::getGlyphHeight(int32_t) const
{
    return getCellHeight();
}

rs_ptr<RTexture> FontData::getTexture() const
{
    return m_texture.front();
}

rs_ptr<RTexture> FontData::getGlyphTexture(int32_t) const
{
    return m_texture.front();
}

void FontData::setTextureFilter(RTextureFilter mode)
{
    RFontPixelScale::setFilter(mode, m_texture);
}

void FontData::setPixelScale(float scaleX, float scaleY)
{
    m_scale.set(scaleX, scaleY, m_texture);
}

} // namespace qx::fmt_rfnt1
