#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RObjectPool.h"
#include "engine/render/RFont.h"
#include "engine/render/RRenderdTexReserveMember.h"
#include "engine/scene/RSprite.h"
#include "layout/CalcTextCallBackFunctor.h"
#include "layout/LLayer.h"

// A text drawn once into a region of a shared atlas and shown there by one
// sprite, with a black copy as its drop shadow: cheap to move, scale,
// rotate and fade.
class LImageTextLayer2 : public LLayer, public CalcTextCallBackFunctor<char16_t>, public RRenderdTexReserveMember {
public:
    LImageTextLayer2();

    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    static constinit RObjectPool s_pool;

    void setText(std::u16string_view text);

    // The atlas member: the measured size, the glyph sprites and the main
    // sprite's screen.
    float width() const override;
    float height() const override;
    rs_ptr<R2dRenderObject> node(int32_t i) const override;
    int32_t nodeCount() const override { return static_cast<int32_t>(m_glyphs.size()); }
    uint16_t groupId() const override;
    void released() override;

    // Glyph placement, called by the measurement.
    void onGlyph(int32_t glyph, char16_t c, float x, float y, R2dScreen* screen) override;

    void onVisibleChanged(bool visible) override;
    void onRenderingIdChanged(int32_t id) override;
    void onRenderGroupChanged(int32_t group) override;
    void onPriorityChanged(int32_t priority) override;
    void onSubOrderChanged(int32_t subOrder) override;
    void onPositionChanged(float x, float y, float z) override;
    void onOffsetChanged(float x, float y, float z) override;
    void onScaleChanged(float sx, float sy) override;
    void onRotationChanged(float r) override;
    void onColorChanged(float r, float g, float b, float a) override;
    void onSubColorChanged(float r, float g, float b, float a) override;
    void onFlagsChanged(uint32_t flags) override;

    const std::u16string& text() const { return m_text; }
    const rs_ptr<RFont>& font() const { return m_font; }
    const std::vector<rs_ptr<RSprite>>& glyphSprites() const { return m_glyphs; }
    const rs_ptr<RSprite>& mainSprite() const { return m_main; }
    const rs_ptr<RSprite>& shadowSprite() const { return m_shadow; }
    uint16_t spaceWidth() const { return m_spaceWidth; }
    uint16_t minLineHeight() const { return m_minLineHeight; }

    bool dirty = true;
    int16_t letterSpacing = -1;
    int16_t lineSpacing = -2;
    float textWidth = 0.0f;
    float textHeight = 0.0f;
    bool shadowEnabled = true;
    int32_t shadowOffsetX = 2;
    int32_t shadowOffsetY = 2;
    bool hideWhenReleased = false;

private:
    // The text's size, calling back for each glyph when given; false (and
    // nothing measured) without a font or text.
    bool measure(CalcTextCallBackFunctor<char16_t>* callback, R2dScreen* screen, float& w, float& h) const;
    void layoutGlyphs();
    template <class Apply>
    void bothSprites(Apply apply);
    void placeSprites();

    rs_ptr<RFont> m_font;
    std::vector<rs_ptr<RSprite>> m_glyphs;
    rs_ptr<RSprite> m_main;
    rs_ptr<RSprite> m_shadow;
    std::u16string m_text;
    uint16_t m_spaceWidth = 0;
    uint16_t m_minLineHeight = 0;
};
