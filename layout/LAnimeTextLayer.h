#pragma once

#include <string>
#include <vector>

#include "engine/core/RFormatArg.h"
#include "engine/core/RObjectPool.h"
#include "engine/core/RStringUtil.h"
#include "layout/LAnimeSprite.h"
#include "layout/LDirtyLayer.h"

// A short text whose characters are frames of one animation, one sprite per
// character; laid out again at the draw step after a change.
class LAnimeTextLayer : public LDirtyLayer {
public:
    LAnimeTextLayer(uint16_t viewId, int32_t priority, const rs_ptr<LAnimeData>& data);

    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    static constinit RObjectPool s_pool;

    void setData(const rs_ptr<LAnimeData>& data);
    void setGlyphTable(const std::u16string& glyphs, int16_t letterSpacing);
    // Texts from data or tables go through "%ls", never as the format.
    template <class... Args>
    void setTextf(std::u16string_view format, const Args&... args)
    {
        setText(RStringUtil::format(format, args...));
    }
    void rebuild();

    void drawStep(float) override { rebuild(); }

    const std::vector<rs_ptr<LAnimeSprite>>& glyphSprites() const { return m_glyphs; }
    const std::u16string& text() const { return m_text; }

    int16_t glyphAnimation = 0;
    int16_t letterSpacing = 0;
    int16_t lineSpacing = 0;
    uint16_t spaceWidth = 8;
    uint16_t spaceHeight = 12;
    float textWidth = 0.0f;
    float textHeight = 0.0f;

private:
    void setText(const std::u16string& text);

    rs_ptr<LAnimeData> m_data;
    std::vector<rs_ptr<LAnimeSprite>> m_glyphs;
    std::u16string m_glyphString;
    std::u16string m_text;
};
