#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RFormatArg.h"
#include "engine/core/RObjectPool.h"
#include "engine/core/RStringUtil.h"
#include "engine/render/RFont.h"
#include "engine/scene/RSprite.h"
#include "layout/LDirtyLayer.h"

// A text in one of the engine's fonts, one sprite per glyph, with per-line
// indents and wrap widths, a drop shadow and a background box. A change
// only marks the layer; the layout runs at the draw step or on rebuild.
class LTextLayer : public LDirtyLayer {
public:
    // No formatted text holds more lines than this.
    static constexpr int32_t kMaxLines = 2048;

    struct LineSettings {
        float indent = 0.0f;
        float wrapWidth = -1.0f;  // negative: the default wrap width
    };

    LTextLayer(uint16_t viewId, int32_t priority, uint16_t fontId, int16_t letterSpacing, int16_t lineSpacing);

    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    static constinit RObjectPool s_pool;

    void setText(std::u16string_view text);
    // Player names, table and script texts go through "%ls", never as the
    // format. The formatter cuts the result to its 2,047 units.
    template <class... Args>
    void setTextf(std::u16string_view format, const Args&... args)
    {
        setText(RStringUtil::format(format, args...));
    }
    void clearText();
    void rebuild();
    // The line's record, created with defaults up to it; null for a negative
    // line and for lines past kMaxLines.
    LineSettings* getLineSettings(int32_t line);

    void drawStep(float) override { rebuild(); }

    const std::u16string& text() const { return m_text; }
    const rs_ptr<RFont>& font() const { return m_font; }
    const std::vector<rs_ptr<RSprite>>& glyphSprites() const { return m_glyphs; }
    uint16_t fontId() const { return m_fontId; }
    uint16_t spaceWidth() const { return m_spaceWidth; }
    uint16_t spaceHeight() const { return m_spaceHeight; }

    float defaultWrapWidth = -1.0f;
    LColor shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    LColor backgroundColor{0.0f, 0.0f, 0.0f, 0.0f};
    bool backgroundEnabled = false;
    int32_t backgroundWidth = -1;
    int32_t backgroundHeight = -1;
    bool customGlyphs = true;
    int16_t letterSpacing;
    int16_t lineSpacing;
    float textWidth = 0.0f;
    float textHeight = 0.0f;

private:
    rs_ptr<RSprite> newSprite();
    float indentOf(int32_t line);
    float wrapWidthOf(int32_t line);

    std::vector<LineSettings> m_lines;
    rs_ptr<RFont> m_font;
    std::vector<rs_ptr<RSprite>> m_glyphs;
    std::u16string m_text;
    uint16_t m_fontId;
    uint16_t m_spaceWidth = 0;
    uint16_t m_spaceHeight = 0;
};
