/*
 * Lays text out as one sprite per visible character, reserves an atlas region for them, and shows
 * that region through a main and a shadow sprite. setText() drives this: it rebuilds the glyph
 * sprites, measure() places them through onGlyph(), and only then is the region requested. The
 * same measure() without a callback answers the size. Later layer changes reach the two display
 * sprites through the hooks and don't lay the text out again.
 */
#include "layout/LImageTextLayer2.h"

#include <algorithm>

#include "engine/render/RGraphicContext.h"
#include "engine/render/RRenderdTexBuffer.h"
#include "engine/scene/R2dScreen.h"
#include "layout/LFontLookup.h"
#include "layout/LSpriteLook.h"
#include "layout/LTextLanguageService.h"

constinit RObjectPool LImageTextLayer2::s_pool;

namespace {

constexpr char16_t kSpace = 32;
constexpr char16_t kLineFeed = 10;
constexpr char16_t kZero = 48;
constexpr int32_t kFontId = 2;

rs_ptr<RSprite> displaySprite()
{
    rs_ptr<RSprite> sprite = new RSprite(0);
    LSpriteLook::placeOnView(*sprite, 0, 1);
    const RGraphicContext* context = RGraphicContext::instance();
    sprite->setTexture(context ? context->getWhiteTexture() : nullptr);
    return sprite;
}

// Font 2 lowers "y" by a pixel in every language but Korean.
bool lowersY(const RFont& font)
{
    // Languages 0, 1, 2 and 4 pass; 3 and anything outside 0 to 4 do not.
    const int32_t language = LTextLanguageService::current();
    return font.fontData() && font.fontId() == kFontId && language >= 0 && language != 3 && language <= 4;
}

} // namespace

LImageTextLayer2::LImageTextLayer2() : LLayer(0, 1), m_font(LFontLookup::findFont(kFontId))
{
    // The digit zero sets the width of a space and the least height of a line. Without a font or
    // its data both stay 0.
    if (RFontData* data = m_font ? m_font->fontData() : nullptr) {
        const int32_t zero = m_font->getGlyphIndex(kZero);
        m_spaceWidth = static_cast<uint16_t>(data->getGlyphAdvance(zero));
        m_minLineHeight = static_cast<uint16_t>(data->getGlyphHeight(zero));
    }
    m_shadow = displaySprite();
    m_main = displaySprite();
    // Black bright colour turns the second sprite into the shadow; its alpha follows the sub
    // colour later.
    m_shadow->colorBright = {0.0f, 0.0f, 0.0f, 1.0f};
}

// Walks the text with a pen that starts at 0, 0. With spacings of -1 and -2 and glyphs 10 wide and
// 16 high, "AB" moves the pen to 9 and then 18, giving w = 19, and its line adds 14, giving h =
// 15. The outputs are left untouched when the result is false.
bool LImageTextLayer2::measure(CalcTextCallBackFunctor<char16_t>* callback, R2dScreen* screen, float& w,
                               float& h) const
{
    if (!m_font || m_text.empty())
        return false;
    RFontData* data = m_font->fontData();
    const float lowY = lowersY(*m_font) ? 1.0f : 0.0f;
    float penX = 0.0f;
    float lineTop = 0.0f;
    float lineHeight = m_minLineHeight;
    float widest = 0.0f;
    int32_t glyph = 0;
    for (const char16_t c : m_text) {
        if (c == kLineFeed) {
            lineTop += lineHeight + lineSpacing;
            widest = std::max(widest, penX);
            penX = 0.0f;
            // The height starts afresh for each line, so a tall glyph doesn't stretch the lines
            // after it. An empty line still takes the minimum height.
            lineHeight = m_minLineHeight;
        } else if (c == kSpace) {
            penX += m_spaceWidth + letterSpacing;
        } else if (c > kSpace) {
            // Other control characters, such as a tab, match no branch: they take no space and use
            // up no glyph number.
            const int32_t index = m_font->getGlyphIndex(c);
            const float advance = data ? data->getGlyphAdvance(index) : 0.0f;
            const float glyphHeight = data ? data->getGlyphHeight(index) : 0.0f;
            const float shift = c == u'y' ? lowY : 0.0f;
            if (callback)
                callback->onGlyph(glyph, c, penX, lineTop + shift, screen);
            penX += advance + letterSpacing;
            // The shift counts towards the height, so a lowered "y" 16 high needs 17.
            lineHeight = std::max(lineHeight, shift + glyphHeight);
            ++glyph;
        }
    }
    // The last line is closed here, having no line feed of its own. After a trailing line feed the
    // pen is at 0, so "A\n" is as high as "A".
    if (penX != 0.0f)
        lineTop += lineHeight + lineSpacing;
    // With the default letter spacing of -1, the added 1 gives back the pixel taken after the last
    // glyph.
    w = std::max(penX, widest) + 1.0f;
    h = lineTop + 1.0f;
    return true;
}

void LImageTextLayer2::layoutGlyphs()
{
    R2dScreen* screen = R2dScreen::findById(groupId());
    // Without a screen the glyphs are not placed, and dirty stays true.
    if (!screen)
        return;
    float w = 0.0f;
    float h = 0.0f;
    if (!measure(this, screen, w, h))
        return;
    textWidth = w;
    textHeight = h;
    dirty = false;
}

void LImageTextLayer2::onGlyph(int32_t glyph, char16_t c, float x, float y, R2dScreen* screen)
{
    // Glyph numbers come from the text and the sprites from setText(), so a number without a
    // sprite is skipped.
    if (glyph < 0 || static_cast<size_t>(glyph) >= m_glyphs.size())
        return;
    RSprite& sprite = *m_glyphs[static_cast<size_t>(glyph)];
    sprite.setScreen(screen);
    sprite.setDrawOrder(priority());
    sprite.setIgnorePivot(false);
    sprite.setAbsolutePosition(false);
    sprite.setVisible(isVisible());
    sprite.setRenderingId(renderingId());
    sprite.setRenderGroup(renderGroup());
    // The position is relative to the text's own corner; the layer's world x and y go to the
    // display sprites instead.
    sprite.setPosition(x, y, getWorldZ());
    // Glyphs stay white and unscaled because the layer's colour and scale are applied to the
    // display sprites; using them here too would apply them twice.
    sprite.setColor(1.0f, 1.0f, 1.0f, 1.0f);
    sprite.colorBright = {1.0f, 1.0f, 1.0f, 1.0f};
    sprite.setScaleXY(1.0f, 1.0f);
    m_font->setupGlyphSpriteAt(sprite, c, nullptr);
}

void LImageTextLayer2::setText(std::u16string_view text)
{
    if (text == m_text)
        return;
    m_text = text;
    if (m_font && !m_text.empty()) {
        m_glyphs.clear();
        for (const char16_t c : m_text)
            if (c > kSpace) {
                rs_ptr<RSprite> sprite = new RSprite(0);
                sprite->setVisible(isVisible());
                m_glyphs.push_back(sprite);
            }
        dirty = true;
        layoutGlyphs();
    } else if (m_text.empty()) {
        // An emptied layer must not draw its old text into the atlas again.
        m_glyphs.clear();
        textWidth = 0.0f;
        textHeight = 0.0f;
    }
    // Without a reserved region the display sprites keep their previous texture and rectangle.
    if (!RRenderdTexBuffer::reserve(*this, nullptr) || !buffer)
        return;
    const rs_ptr<RTexture> atlas = buffer->getTexture();
    // The region's texel rectangle: rows count from the bottom of what was
    // rendered, so its height is negative and the sprites show it upright.
    const float w = region.texelRight - region.texelLeft;
    // For example, a top of 64 and a bottom of 48 give a height of -16.
    const float h = region.texelBottom - region.texelTop;
    bothSprites([&](RSprite& sprite) { sprite.setTextureAndRect(atlas, region.texelLeft, region.texelTop, w, h); });
    m_main->setVisible(isVisible());
    m_shadow->setVisible(isVisible() && shadowEnabled);
}

float LImageTextLayer2::width() const
{
    float w = 0.0f;
    float h = 0.0f;
    // A null callback measures without moving any glyph sprite. The stored size answers when there
    // is no font or text.
    return measure(nullptr, nullptr, w, h) ? w : textWidth;
}

float LImageTextLayer2::height() const
{
    float w = 0.0f;
    float h = 0.0f;
    return measure(nullptr, nullptr, w, h) ? h : textHeight;
}

rs_ptr<R2dRenderObject> LImageTextLayer2::node(int32_t i) const
{
    if (i < 0 || static_cast<size_t>(i) >= m_glyphs.size())
        return nullptr;
    return m_glyphs[static_cast<size_t>(i)];
}

uint16_t LImageTextLayer2::groupId() const
{
    // Read from the main sprite rather than viewId(), so it follows the screen the sprite is
    // really on; 0 when it has none.
    return m_main->screen ? m_main->screen->screenId : 0;
}

void LImageTextLayer2::released()
{
    // Drops the glyph sprites, so nodeCount() becomes 0. m_text stays, so setText() with the same
    // string returns early and doesn't rebuild them.
    m_glyphs.clear();
    if (hideWhenReleased)
        setVisible(false);
}

template <class Apply>
void LImageTextLayer2::bothSprites(Apply apply)
{
    apply(*m_main);
    apply(*m_shadow);
}

void LImageTextLayer2::placeSprites()
{
    const float x = getWorldX();
    const float y = getWorldY();
    const float z = getWorldZ();
    LSpriteLook::applyWorldPosition(*m_main, x, y, z);
    // The shadow's offset is added in world units, so scaling or rotating the layer doesn't change
    // it.
    LSpriteLook::applyWorldPosition(*m_shadow, x + shadowOffsetX, y + shadowOffsetY, z);
}

void LImageTextLayer2::onVisibleChanged(bool visible)
{
    m_main->setVisible(visible);
    // The shadow needs both flags; changing shadowEnabled alone has no effect until visibility
    // changes or setText() reaches its end.
    m_shadow->setVisible(visible && shadowEnabled);
}

void LImageTextLayer2::onRenderingIdChanged(int32_t id)
{
    bothSprites([id](RSprite& sprite) { sprite.setRenderingId(id); });
}

void LImageTextLayer2::onRenderGroupChanged(int32_t group)
{
    bothSprites([group](RSprite& sprite) { sprite.setRenderGroup(group); });
}

void LImageTextLayer2::onPriorityChanged(int32_t value)
{
    bothSprites([value](RSprite& sprite) { sprite.setDrawOrder(value); });
}

void LImageTextLayer2::onSubOrderChanged(int32_t subOrder)
{
    const int32_t value = std::clamp(subOrder, 0, 255);
    bothSprites([value](RSprite& sprite) { sprite.setSubOrder(value); });
}

void LImageTextLayer2::onPositionChanged(float, float, float)
{
    placeSprites();
}

void LImageTextLayer2::onOffsetChanged(float, float, float)
{
    placeSprites();
}

void LImageTextLayer2::onScaleChanged(float, float)
{
    // The arguments hold only the layer's own scale; the world value includes its parents.
    const float sx = getWorldScaleX();
    const float sy = getWorldScaleY();
    bothSprites([sx, sy](RSprite& sprite) { sprite.setScaleXY(sx, sy); });
}

void LImageTextLayer2::onRotationChanged(float)
{
    const float r = getWorldRotation();
    bothSprites([r](RSprite& sprite) { LSpriteLook::applyRotation(sprite, r); });
}

void LImageTextLayer2::onColorChanged(float r, float g, float b, float a)
{
    bothSprites([&](RSprite& sprite) { sprite.setColor(r, g, b, a); });
}

void LImageTextLayer2::onSubColorChanged(float r, float g, float b, float a)
{
    m_main->colorBright = {r, g, b, a};
    // Only alpha is passed on, so the shadow fades with the text but stays black.
    m_shadow->colorBright = {0.0f, 0.0f, 0.0f, a};
}

void LImageTextLayer2::onFlagsChanged(uint32_t flags)
{
    bothSprites([flags](RSprite& sprite) { LSpriteLook::applyFlags(sprite, flags); });
}
