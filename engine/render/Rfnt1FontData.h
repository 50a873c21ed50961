#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/render/RFontData.h"
#include "engine/render/RFontPixelScale.h"

namespace qx::fmt_rfnt1 {

// An "FD" font: a little-endian metrics file used with one separately
// loaded glyph texture. A 32-byte header, then the data area that holds the
// sorted character table and the per-glyph records. Glyph i sits in column
// i / (cells per column) and row i % (cells per column) of the texture.
// A file whose table or records leave it, or whose cells per column are 0,
// is not valid.
class FontData : public RFontData {
public:
    static constexpr uint32_t kHeaderSize = 32;
    // Flag bit 0: every glyph advances by the cell width.
    static constexpr uint8_t kFixedAdvance = 0x01;

    FontData(rs_ptr<RMemBlock> file, rs_ptr<RTexture> texture);

    bool isValid() const override;
    int32_t getGlyphIndex(uint16_t character) const override;
    RPointT<float> getGlyphPos(int32_t index) const override;
    RPointT<float> getGlyphCellSize(int32_t index) const override;
    RPointT<float> getGlyphOffset(int32_t index) const override;
    float getCellWidth() const override;
    float getCellHeight() const override;
    float getGlyphAdvance(int32_t index) const override;
    float getGlyphHeight(int32_t index) const override;
    rs_ptr<RTexture> getTexture() const override;
    rs_ptr<RTexture> getGlyphTexture(int32_t index) const override;
    void setTextureFilter(RTextureFilter mode) override;
    void setPixelScale(float scaleX, float scaleY) override;

private:
    // The header's fields; m_valid once every range is checked.
    bool readHeader();

    rs_ptr<RMemBlock> m_file;
    std::vector<rs_ptr<RTexture>> m_texture;
    bool m_valid = false;
    uint8_t m_flags = 0;
    // Byte offsets in the file.
    uint32_t m_tableStart = 0;
    uint32_t m_recordStart = 0;
    uint16_t m_glyphCount = 0;
    uint16_t m_recordSize = 0;
    uint16_t m_cellWidth = 0;
    uint16_t m_cellHeight = 0;
    uint16_t m_cellsPerColumn = 0;
    RFontPixelScale m_scale;
};

} // namespace qx::fmt_rfnt1
