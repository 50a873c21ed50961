/*
 * Owns the default, debug and message fonts. loadDefaultFonts creates all three, while setLanguage
 * swaps only the message font, between the teardown and the set-up of the story pictures.
 * loadMessageFont also turns the frames of an anime row into custom glyphs for the button
 * characters.
 */
#include "game/app/GameApp.h"

#include "engine/fs/RResourceUtil.h"
#include "game/app/GameAppServices.h"
#include "game/app/GameTextLanguage.h"
#include "game/app/LGameData.h"

#include <algorithm>

namespace {

constexpr int32_t kButtonGlyphAnime = 2;
constexpr char16_t kMissingGlyph = 0x25A1;

rs_ptr<RFont> g_debugFont;
rs_ptr<RFont> g_defaultFont;
rs_ptr<RFont> g_messageFont;

const char16_t* messageFontPath(int32_t language)
{
    switch (language) {
    case 1:
        return u"/spec_win/font/message.font.memfs";
    case 2:
        return u"/spec_win/font/message_zhtw.font.memfs";
    case 3:
        return u"/spec_win/font/message_kr.font.memfs";
    default:
        return u"/spec_win/font/message_en.font.memfs";
    }
}

}

// Frame i of the button anime draws the character at index i, so the order here must follow the
// order of the anime's frames.
const char16_t GameApp::kButtonGlyphs[kButtonGlyphCount + 1] = {
    0x24B6, 0x24B7, 0x24CD, 0x24CE, 0x2B65, 0x2B64, 0x2B6E, 0x229E, 0x24C1, 0x24C7,
    0x247A, 0x247B, 0x247C, 0x247D, 0x247E, 0x247F, 0x24DB, 0x24E1, 0x3285, 0x3284,
    0x3281, 0x3280, 0x3289, 0x3287, 0x3286, 0x3283, 0x3282, 0x3288, 0,
};

RFont* GameApp::defaultFont()
{
    return g_defaultFont.get();
}

RFont* GameApp::debugFont()
{
    return g_debugFont.get();
}

// The pointer is borrowed and may be null. loadMessageFont and releaseFonts drop the font, so
// fetch it again after a language change.
RFont* GameApp::messageFont()
{
    return g_messageFont.get();
}

void GameApp::loadDefaultFonts()
{
    g_defaultFont = RFont::createDefaultFont();
    if (g_defaultFont) {
        g_defaultFont->setSpriteFlagValue(8);
        g_defaultFont->setTextureFilter(RTEXTURE_FILTER_NEAREST);
    }
    g_debugFont = RFont::createDebugFont();
    if (g_debugFont) {
        g_debugFont->setSpriteFlagValue(1);
        g_debugFont->setTextureFilter(RTEXTURE_FILTER_LINEAR);
    }
    // A text language of 4 becomes 1 before the load; messageFontPath would otherwise send 4 to
    // its default, message_en.
    if (GameTextLanguage::get() == 4)
        GameTextLanguage::set(1);
    m_language = 4;
    loadMessageFont(GameTextLanguage::get());
}

void GameApp::loadMessageFont(int32_t language)
{
    if (g_messageFont) {
        g_messageFont->clearCustomGlyphs();
        g_messageFont = nullptr;
    }
    g_messageFont = RResourceUtil::loadFont(RResourceUtil::kSpecPrefix, messageFontPath(language));
    // Recorded even when the load failed, so setLanguage with the same value returns early and
    // does not try again.
    m_language = language;
    if (!g_messageFont)
        return;
    g_messageFont->setSpriteFlagValue(1);
    g_messageFont->setTextureFilter(RTEXTURE_FILTER_LINEAR);
    g_messageFont->setFallback(kMissingGlyph);
    g_messageFont->initCustomGlyphs();
    rs_ptr<LAnimeData> anime;
    getAnimeData(anime, kButtonGlyphAnime);
    // The font stays in use without the anime, only with no button glyphs.
    if (!anime)
        return;
    // Bounded by the size of kButtonGlyphs, so an anime with more frames than the table has
    // entries is cut off there.
    const int32_t frames = std::min<int32_t>(anime->getFrameCount(0), kButtonGlyphCount + 1);
    for (int32_t i = 0; i < frames; ++i) {
        LAnimeFrame frame;
        // An unreadable frame is skipped without shifting the others, since character and frame
        // share the index.
        if (!anime->getFrame(frame, 0, static_cast<uint16_t>(i)))
            continue;
        RFontCustomGlyph glyph;
        glyph.texture = anime->getTexture(frame.texture);
        glyph.x = frame.x;
        glyph.y = frame.y;
        glyph.width = static_cast<int16_t>(frame.width);
        glyph.height = static_cast<int16_t>(frame.height);
        // The table is fresh and its characters distinct: each one appends.
        g_messageFont->appendCustomGlyph(kButtonGlyphs[i], glyph);
    }
}

void GameApp::setLanguage(int32_t language)
{
    if (language == m_language)
        return;
    // The pictures are torn down while the old font still exists and set up again only after the
    // new one is loaded.
    GameStoryPictureService* pictures = GameStoryPictureServiceSlot::get();
    if (pictures)
        pictures->teardown();
    LGameData* playData = LGameData::instance();
    if (playData)
        playData->resetGuideBar();
    loadMessageFont(language);
    if (pictures)
        pictures->setup();
}

void GameApp::releaseFonts()
{
    if (g_messageFont)
        g_messageFont->clearCustomGlyphs();
    g_debugFont = nullptr;
    g_defaultFont = nullptr;
    g_messageFont = nullptr;
}
