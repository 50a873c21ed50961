#include "layout/LTextLayer.h"

#include <algorithm>

#include "engine/render/RGraphicContext.h"
#include "layout/LFontLookup.h"
#include "layout/LSpriteLook.h"
#include "layout/LTextLanguageService.h"

constinit RObjectPool LTextLayer::s_pool;

namespace {

constexpr char16_t kSpace = 32;
constexpr char16_t kLineFeed = 10;

// How far font 2 lowers a descending glyph in the current text language,
// in unscaled pixels.
float descenderShift(uint16_t fontId, char16_t c)
{
    if (fontId != 2)
        return 0.0f;
    const auto in = [c](std::u16string_view set) { return set.find(c) != std::u16string_view::npos; };
    switch (LTextLanguageService::current()) {
    case 0:
        return in(u"JQ") ? 1.0f : in(u"gjpq") ? 3.0f : c == u'y' ? 2.0f : 0.0f;
    case 2:
        return c == u'Q' ? 2.0f : in(u"gjpqy") ? 3.0f : 0.0f;
    case 1:
    case 4:
        return c == u'Q' ? 4.0f : in(u"gjpqy") ? 6.0f : 0.0f;
    default:
        return 0.0f;
    }
}

} // namespace

LTextLayer::LTextLayer(uint16_t viewId, int32_t priority, uint16_t fontId, int16_t letterSpacing_,
                       int16_t lineSpacing_)
    : LDirtyLayer(viewId, priority, true)
    , letterSpacing(letterSpacing_)
    , lineSpacing(lineSpacing_)
    , m_font(LFontLookup::findFont(fontId))
    , m_fontId(fontId)
{
    RFontData* data = m_font ? m_font->fontData() : nullptr;
    if (!data)
        return;
    const int32_t space = m_font->getGlyphIndex(kSpace);
    m_spaceWidth = static_cast<uint16_t>(data->getGlyphAdvance(space));
    m_spaceHeight = static_cast<uint16_t>(data->getGlyphHeight(space));
}

void LTextLayer::setText(std::u16string_view text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_glyphs.clear();
    dirty = true;
}

void LTextLayer::clearText()
{
    if (m_text.empty())
        return;
    m_text.clear();
    m_glyphs.clear();
    dirty = true;
}

LTextLayer::LineSettings* LTextLayer::getLineSettings(int32_t line)
{
    if (line < 0 || line >= kMaxLines)
        return nullptr;
    if (static_cast<size_t>(line) >= m_lines.size())
        m_lines.resize(static_cast<size_t>(line) + 1);
    return &m_lines[static_cast<size_t>(line)];
}

float LTextLayer::indentOf(int32_t line)
{
    const LineSettings* settings = getLineSettings(line);
    return settings ? settings->indent : 0.0f;
}

float LTextLayer::wrapWidthOf(int32_t line)
{
    const LineSettings* settings = getLineSettings(line);
    return settings && settings->wrapWidth >= 0.0f ? settings->wrapWidth : defaultWrapWidth;
}

rs_ptr<RSprite> LTextLayer::newSprite()
{
    rs_ptr<RSprite> sprite = new RSprite(0);
    LSpriteLook::placeOnView(*sprite, m_viewId, priority());
    sprite->setRenderingId(renderingId());
    sprite->setRenderGroup(renderGroup());
    if (depthSorting)
        sprite->objectFlags = static_cast<uint16_t>(sprite->objectFlags | R2dRenderObject::kDepthKey);
    m_glyphs.push_back(sprite);
    return sprite;
}

void LTextLayer::rebuild()
{
    if (!dirty || !m_font)
        return;
    m_glyphs.clear();
    const bool visible = isVisible();
    const LColor& colour = color();
    const LColor& sub = subColor();
    const LColor glyphColour{sub.r * colour.r, sub.g * colour.g, sub.b * colour.b, sub.a * colour.a};
    const LColor shadow{shadowColor.r * colour.r, shadowColor.g * colour.g, shadowColor.b * colour.b,
                        shadowColor.a * colour.a};
    const bool shadowOn = shadowColor.r != 0.0f || shadowColor.g != 0.0f || shadowColor.b != 0.0f
                          || shadowColor.a != 0.0f;
    const float sx = getWorldScaleX();
    const float sy = getWorldScaleY();
    const float wx = getWorldX();
    const float wy = getWorldY();
    const float wz = getWorldZ();
    const float depth = depthSorting ? sortDepth : wz;
    const float spaceAdvance = m_spaceWidth * sx;
    const float lineGap = lineSpacing * sy;
    float lineHeight = m_spaceHeight * sy;
    // From the text's own left edge, so that a text left of 0 measures its glyphs.
    textWidth = x();
    textHeight = 0.0f;
    int32_t line = 0;

    rs_ptr<RSprite> background;
    if (backgroundEnabled) {
        background = newSprite();
        background->setVisible(true);
        LSpriteLook::applyWorldPosition(*background, wx, wy, depth);
        const RGraphicContext* context = RGraphicContext::instance();
        background->setTexture(context ? context->getWhiteTexture() : nullptr);
        background->colorBright = {backgroundColor.r, backgroundColor.g, backgroundColor.b, backgroundColor.a};
    }

    RFontData* data = m_font->fontData();
    float penX = wx + indentOf(0);
    float penY = wy;
    const auto newLine = [&] {
        textWidth = std::max(textWidth, penX);
        textHeight += lineGap + lineHeight;
        ++line;
        penY += lineGap + lineHeight;
        lineHeight = m_spaceHeight * sy;
        penX = wx + indentOf(line);
    };
    for (const char16_t c : m_text) {
        if (c == kLineFeed) {
            newLine();
            continue;
        }
        if (c == kSpace) {
            penX += letterSpacing + spaceAdvance;
            continue;
        }
        if (c < kSpace)
            continue;
        const RFontCustomGlyph* custom = m_font->findCustomGlyph(c);
        const int32_t index = m_font->getGlyphIndex(c);
        float advance = custom ? custom->width : data ? data->getGlyphAdvance(index) : 0.0f;
        advance *= sx;
        const float glyphHeight = (data ? data->getGlyphHeight(index) : 0.0f) * sy;
        const float shift = descenderShift(m_fontId, c) * sy;
        const float wrapWidth = wrapWidthOf(line);
        if (wrapWidth >= 0.0f && penX + advance + letterSpacing > wx + wrapWidth)
            newLine();
        if (visible) {
            const auto place = [&](float x, float y, const LColor& look) {
                rs_ptr<RSprite> sprite = newSprite();
                LSpriteLook::applyWorldPosition(*sprite, x, y, depth);
                sprite->setColor(look.r, look.g, look.b, look.a);
                sprite->colorBright = {1.0f, 1.0f, 1.0f, 1.0f};
                LSpriteLook::applyFlags(*sprite, flags());
                sprite->setScaleXY(sx, sy);
                m_font->setupGlyphSprite(*sprite, c, nullptr, customGlyphs);
            };
            if (shadowOn)
                place(penX + 1.0f, penY + shift + 1.0f, shadow);
            place(penX, penY + shift, glyphColour);
        }
        penX += letterSpacing + advance;
        lineHeight = std::max(lineHeight, glyphHeight);
    }
    if (penX != x())
        textHeight += lineGap + lineHeight;
    textWidth = std::max(textWidth, penX) - x();

    if (background) {
        const float width = backgroundWidth == -1 ? textWidth : static_cast<float>(backgroundWidth);
        const float height = backgroundHeight == -1 ? textHeight : static_cast<float>(backgroundHeight);
        background->setSourceRect(0.0f, 0.0f, width, height);
    }
    dirty = false;
}
