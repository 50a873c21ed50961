#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/RMemBlock.h"
#include "engine/core/RObject.h"
#include "engine/core/RPointT.h"
#include "engine/core/rs_ptr.h"
#include "engine/render/RFontData.h"
#include "engine/core/RVector4.h"
#include "engine/render/RTexture.h"

class RSprite;

// A glyph drawn from a rectangle of any texture instead of the font's own
// pages (button symbols); the rectangle is in texels of that texture.
struct RFontCustomGlyph {
    rs_ptr<RTexture> texture;
    uint16_t x = 0;
    uint16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
};

// A font: glyph metrics and textures from its font data, a fallback
// character for characters without a glyph, a one-entry cache of the last
// look-up and up to 128 custom glyphs. Every font is linked into one global
// list, newest first, where text layers find it by its font id.
class RFont : public RObject {
public:
    static constexpr int32_t kCustomGlyphCapacity = 128;
    static constexpr uint16_t kFdFallback = 0x25A0;

    // Links the new, empty font in front of the list.
    RFont();
    ~RFont() override;
    RFont(const RFont&) = delete;
    RFont& operator=(const RFont&) = delete;

    // Takes an rfnt2 package as the font data, with that font id. True when
    // the data object exists; whether the package was valid is the data's
    // isValid.
    bool load(int32_t fontId, const rs_ptr<RMemBlock>& package);
    // Takes an "FD" file at an engine path (read with the open-mode word)
    // and its glyph texture as the font data: font id 0, sprite flag value
    // 1, fallback U+25A0. False, with no font data, when the file is
    // missing or not valid.
    bool loadFnt(const rs_ptr<RTexture>& texture, const std::u16string& path, uint32_t mode);

    // "/spec_win/font/debug.font.memfs" as font id 1; null without it.
    static rs_ptr<RFont> createDebugFont();
    // "/spec_win/font/higago_b.fnt" with the texture
    // "/spec_win/font/higago_b.rtex"; null without either.
    static rs_ptr<RFont> createDefaultFont();

    // The glyph index of the character, else of the fallback character when
    // fallback is on; -1 for none. Text repeats characters, so the last
    // answer is kept and given here without a call.
    int32_t getGlyphIndex(uint16_t character)
    {
        return m_cacheValid && character == m_cachedCharacter ? m_cachedIndex : lookUpGlyphIndex(character);
    }

    // A visible sprite of the character's glyph (a custom glyph first) on
    // the screen with that id, at the pen; null without a glyph or screen.
    // offset, when given, receives where the glyph lies relative to the pen.
    rs_ptr<RSprite> createGlyphSprite(uint16_t character, int16_t screenId, float x, float y, float z,
                                      const RVector4& colour, int16_t layer, int32_t drawOrder,
                                      int32_t renderPriority, RPointT<float>* offset);
    // Only the texture and source rectangle of an existing sprite; false
    // without a glyph.
    bool setupGlyphSprite(RSprite& sprite, uint16_t character, RPointT<float>* offset, bool allowCustom);
    bool setupGlyphSpriteAt(RSprite& sprite, uint16_t character, RPointT<float>* offset);

    // An empty table with room for 128 glyphs; false when it cannot be had.
    bool initCustomGlyphs();
    void clearCustomGlyphs();
    // Appends a glyph for the character; false without a table or when it
    // is full.
    bool appendCustomGlyph(uint16_t character, const RFontCustomGlyph& glyph);
    // The custom glyph of the character, or null.
    const RFontCustomGlyph* findCustomGlyph(uint16_t character) const;
    int32_t customGlyphCapacity() const { return m_customCapacity; }
    int32_t customGlyphCount() const { return m_customCount; }
    // Reported as the glyph offset of every custom glyph.
    RPointT<float> customGlyphOffset() const { return m_customOffset; }
    void setCustomGlyphOffset(RPointT<float> offset) { m_customOffset = offset; }

    int32_t fontId() const { return m_fontId; }
    void setFontId(int32_t fontId) { m_fontId = fontId; }
    RFontData* fontData() const { return m_data.get(); }
    // Copied into the draw-flag field of every glyph sprite.
    int32_t spriteFlagValue() const { return m_spriteFlagValue; }
    void setSpriteFlagValue(int32_t value) { m_spriteFlagValue = value; }
    bool fallbackEnabled() const { return m_fallbackEnabled; }
    uint16_t fallbackCharacter() const { return m_fallbackCharacter; }
    // Turns the fallback on with that character.
    void setFallback(uint16_t character)
    {
        m_fallbackEnabled = true;
        m_fallbackCharacter = character;
        m_cacheValid = false;
    }
    // The glyph textures' filter; nothing without font data.
    void setTextureFilter(RTextureFilter filter)
    {
        if (m_data)
            m_data->setTextureFilter(filter);
    }

    // The newest font and the next older one; walk them under s_listLock.
    static RFont* head() { return s_head; }
    RFont* next() const { return m_next; }
    static constinit RCriticalSection s_listLock;

    // Replaces the font data (null drops it); the cached look-up belonged
    // to the old data.
    void setFontData(std::unique_ptr<RFontData> data);

private:
    // getGlyphIndex past its kept answer.
    int32_t lookUpGlyphIndex(uint16_t character);

    static constinit RFont* s_head;

    RFont* m_previous = nullptr;
    RFont* m_next = nullptr;
    int32_t m_fontId = -1;
    std::unique_ptr<RFontData> m_data;
    int32_t m_spriteFlagValue = 0;
    bool m_fallbackEnabled = false;
    uint16_t m_fallbackCharacter = 0;
    bool m_cacheValid = false;
    uint16_t m_cachedCharacter = 0;
    int32_t m_cachedIndex = -1;
    uint16_t m_customCapacity = 0;
    uint16_t m_customCount = 0;
    std::unique_ptr<uint16_t[]> m_customCodes;
    std::unique_ptr<RFontCustomGlyph[]> m_customGlyphs;
    RPointT<float> m_customOffset;
};
