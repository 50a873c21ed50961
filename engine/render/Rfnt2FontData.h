#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/render/RFontData.h"
#include "engine/render/RFontPixelScale.h"

namespace qx::fmt_rfnt2 {

// An rfnt2 font: a memfs package holding the binary rson document
// "fontdata.rson" and the page textures "fontdata.%02d.rtex". The pages are
// made on the main thread through texture requests; a page that does not
// load stays an empty entry, and its glyphs have no texture.
class FontData : public RFontData {
public:
    static constexpr const char16_t* kFileType = u"qxlib/rfnt2";
    // "@version" must be below this.
    static constexpr int32_t kVersionLimit = 101;

    explicit FontData(rs_ptr<RMemBlock> package);

    bool isValid() const override;
    int32_t getGlyphIndex(uint16_t character) const override;
    RPointT<float> getGlyphPos(int32_t index) const override;
    RPointT<float> getGlyphCellSize(int32_t index) const override;
    RPointT<float> getGlyphOffset(int32_t index) const override;
    float getCellWidth() const override;
    float getCellHeight() const override;
    float getGlyphAdvance(int32_t index) const override;
    float getGlyphHeight(int32_t index) const override;
    RPointT<float> getGlyphSize(int32_t index) const override;
    rs_ptr<RTexture> getTexture() const override;
    rs_ptr<RTexture> getGlyphTexture(int32_t index) const override;
    void setTextureFilter(RTextureFilter mode) override;
    void setPixelScale(float scaleX, float scaleY) override;

    size_t pageCount() const { return m_pages.size(); }
    // "charaCount" of "baseInfo".
    int32_t glyphCount() const { return m_charaCount; }

private:
    // A glyph's "gryphInfo" fields (0 page, 1-2 cell corner, 3-4 cell size,
    // 5 advance, 6-7 offset) with the base paddings and offsets already
    // added: text asks for them per character.
    struct Glyph {
        int32_t page = 0;
        float x = 0.0f;
        float y = 0.0f;
        float cellWidth = 0.0f;
        float cellHeight = 0.0f;
        float advance = 0.0f;
        float height = 0.0f;
        float offsetX = 0.0f;
        float offsetY = 0.0f;
    };
    // Glyph indices of one run of 256 characters.
    using IndexRow = std::array<int32_t, 256>;

    Glyph makeGlyph(const std::array<int32_t, 8>& fields) const;
    void mapCharacter(char16_t character, int32_t index);

    // The glyph, or one of all-zero fields for an index the document does
    // not hold.
    const Glyph& glyph(int32_t index) const
    {
        return index >= 0 && static_cast<size_t>(index) < m_glyphs.size() ? m_glyphs[static_cast<size_t>(index)] : m_missing;
    }

    rs_ptr<RMemBlock> m_package;
    bool m_valid = false;
    // "charToIndex" as a two-level table by the character's high and low
    // byte: m_rowOf holds the row in m_rows, -1 for a run with no glyph.
    std::array<int32_t, 256> m_rowOf;
    std::vector<IndexRow> m_rows;
    std::vector<Glyph> m_glyphs;
    Glyph m_missing;
    int32_t m_charWidth = 0;
    int32_t m_charHeight = 0;
    int32_t m_charaCount = 0;
    int32_t m_offsetX = 0;
    int32_t m_offsetY = 0;
    int32_t m_paddingRight = 0;
    int32_t m_paddingBottom = 0;
    std::vector<rs_ptr<RTexture>> m_pages;
    RFontPixelScale m_scale;
};

} // namespace qx::fmt_rfnt2
