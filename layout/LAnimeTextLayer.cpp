/*
 * Lays out a text as one sprite per glyph, using a character's position in the glyph string as its
 * frame number. Text and glyph changes only set the dirty flag; rebuild(), run from the draw step,
 * then makes all sprites anew and measures the text in the same pass.
 */
#include "layout/LAnimeTextLayer.h"

#include <algorithm>

#include "layout/LSpriteLook.h"

constinit RObjectPool LAnimeTextLayer::s_pool;

LAnimeTextLayer::LAnimeTextLayer(uint16_t viewId, int32_t priority, const rs_ptr<LAnimeData>& data)
    : LDirtyLayer(viewId, priority, false)
{
    setData(data);
}

void LAnimeTextLayer::setData(const rs_ptr<LAnimeData>& data)
{
    m_data = data;
    spaceWidth = 8;
    spaceHeight = 12;
    dirty = false;
}

// With the glyphs "ABC", 'C' is frame 2 of animation 0. If the table has a space with a readable
// frame, that frame's size replaces the current space size.
void LAnimeTextLayer::setGlyphTable(const std::u16string& glyphs, int16_t spacing)
{
    glyphAnimation = 0;
    m_glyphString = glyphs;
    letterSpacing = spacing;
    lineSpacing = 0;
    dirty = true;
    const size_t space = glyphs.find(u' ');
    LAnimeFrame frame;
    if (space != std::u16string::npos && m_data && m_data->getFrame(frame, 0, static_cast<uint16_t>(space))) {
        spaceWidth = frame.width;
        spaceHeight = frame.height;
    }
}

// An equal text returns early and so costs no new layout. Otherwise the old sprites go at once,
// before the next rebuild.
void LAnimeTextLayer::setText(const std::u16string& text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_glyphs.clear();
    dirty = true;
}

void LAnimeTextLayer::rebuild()
{
    if (!dirty)
        return;
    m_glyphs.clear();
    const bool visible = isVisible();
    const float sx = getWorldScaleX();
    const float sy = getWorldScaleY();
    const float startX = getWorldX();
    float penX = startX;
    float penY = getWorldY();
    const float z = getWorldZ();
    // Holds the rightmost pen position during the loop and becomes a width only at the end.
    textWidth = 0.0f;
    textHeight = 0.0f;
    float lineHeight = spaceHeight * sy;
    const float lineGap = lineSpacing * sy;
    const uint16_t anime = static_cast<uint16_t>(glyphAnimation);
    const uint16_t count = m_data ? m_data->getFrameCount(anime) : 0;
    for (const char16_t c : m_text) {
        if (c == 10) {
            textHeight += lineGap + lineHeight;
            textWidth = std::max(textWidth, penX);
            penX = startX;
            penY += lineGap + lineHeight;
            // Each line starts at the height of a space and grows with its tallest glyph.
            lineHeight = spaceHeight * sy;
            continue;
        }
        if (c == 32) {
            // Letter spacing is not scaled, the space width is: spacing 1, width 8 and scale 2
            // move the pen by 17.
            penX += letterSpacing + spaceWidth * sx;
            continue;
        }
        // Other control characters, such as tab or carriage return, take no room.
        if (c < 32)
            continue;
        const size_t index = m_glyphString.find(c);
        // A character without a glyph ends the layout; the layer stays dirty.
        if (index == std::u16string::npos)
            return;
        // A hidden layer makes no sprites, but the pen still moves, so its text is measured.
        if (visible) {
            rs_ptr<LAnimeSprite> sprite = new LAnimeSprite(m_data, m_viewId, priority());
            sprite->animation = glyphAnimation;
            sprite->framePosition = static_cast<float>(index);
            sprite->applyFrame();
            sprite->objectFlags = depthSorting ? static_cast<uint16_t>(sprite->objectFlags | R2dRenderObject::kDepthKey)
                                               : static_cast<uint16_t>(sprite->objectFlags & ~R2dRenderObject::kDepthKey);
            LSpriteLook::applyWorldPosition(*sprite, penX, penY, z);
            LSpriteLook::applyLayerLook(*sprite, *this);
            sprite->setScaleXY(sx, sy);
            m_glyphs.push_back(sprite);
        }
        LAnimeFrame frame;
        float glyphWidth = 0.0f;
        float glyphHeight = 0.0f;
        // The index is clamped just as applyFrame() clamps the position, so the pen moves by the
        // frame really shown: index 12 with 10 frames measures frame 9.
        if (count > 0 && m_data->getFrame(frame, anime, static_cast<uint16_t>(std::min<size_t>(index, count - 1)))) {
            glyphWidth = frame.width * sx;
            glyphHeight = frame.height * sy;
        }
        lineHeight = std::max(lineHeight, glyphHeight);
        penX += letterSpacing + glyphWidth;
    }
    if (penX != x())
        textHeight += lineGap + lineHeight;
    textWidth = std::max(textWidth, penX) - x();
    dirty = false;
}
