#pragma once

#include <cstdint>

#include "engine/core/RPointT.h"
#include "engine/core/rs_ptr.h"
#include "engine/render/RTexture.h"

// A font's glyph metrics and glyph textures, read from one font file
// format. Glyph indices are the format's own, -1 for none. Every metric is
// in pixels divided by the pixel scale, so a font drawn at pixel scale 2
// reports half-size metrics.
class RFontData {
public:
    virtual ~RFontData() = default;

    virtual bool isValid() const = 0;
    virtual int32_t getGlyphIndex(uint16_t character) const = 0;
    // The corner of the glyph's cell in its page, in texels.
    virtual RPointT<float> getGlyphPos(int32_t index) const = 0;
    virtual RPointT<float> getGlyphCellSize(int32_t index) const = 0;
    // Where the glyph is drawn relative to the pen.
    virtual RPointT<float> getGlyphOffset(int32_t index) const = 0;
    virtual float getCellWidth() const = 0;
    // The line height.
    virtual float getCellHeight() const = 0;
    virtual float getGlyphAdvance(int32_t index) const = 0;
    virtual float getGlyphHeight(int32_t index) const = 0;
    // (advance, height) of the index, in one call for text's per-character
    // loop.
    virtual RPointT<float> getGlyphSize(int32_t index) const { return {getGlyphAdvance(index), getGlyphHeight(index)}; }
    // The first page.
    virtual rs_ptr<RTexture> getTexture() const = 0;
    // The glyph's page, or null.
    virtual rs_ptr<RTexture> getGlyphTexture(int32_t index) const = 0;
    // Stored in every page.
    virtual void setTextureFilter(RTextureFilter mode) = 0;
    // Also gives every page the same scale.
    virtual void setPixelScale(float scaleX, float scaleY) = 0;
};
