/*
 * Loads font data from a package, or from a file with its texture, and turns characters into glyph
 * indices. Both load functions hand their data to setFontData, which also drops the cached
 * look-up. A look-up asks the data and may retry with one fallback character, while custom glyphs
 * live in separate arrays with their own search. The constructor and destructor keep the font in a
 * shared list under one lock.
 */
#include "engine/render/RFont.h"

#include <new>
#include <utility>

#include "engine/core/RScopedLock.h"
#include "engine/fs/RFile.h"
#include "engine/render/Rfnt1FontData.h"
#include "engine/render/Rfnt2FontData.h"

constinit RCriticalSection RFont::s_listLock;
constinit RFont* RFont::s_head = nullptr;

RFont::RFont()
{
    RScopedLock hold(s_listLock);
    m_next = s_head;
    if (s_head)
        s_head->m_previous = this;
    s_head = this;
}

RFont::~RFont()
{
    clearCustomGlyphs();
    // The glyphs and font data go before the lock is taken, so it is held just for the unlinking.
    m_data.reset();
    RScopedLock hold(s_listLock);
    // A font without a predecessor is the head, so the head moves to the next font, or to null
    // when this was the last one.
    if (m_previous)
        m_previous->m_next = m_next;
    else
        s_head = m_next;
    if (m_next)
        m_next->m_previous = m_previous;
}

void RFont::setFontData(std::unique_ptr<RFontData> data)
{
    m_data = std::move(data);
    m_cacheValid = false;
    m_cachedIndex = -1;
}

bool RFont::load(int32_t fontId, const rs_ptr<RMemBlock>& package)
{
    m_fontId = fontId;
    setFontData(std::make_unique<qx::fmt_rfnt2::FontData>(package));
    return m_data != nullptr;
}

bool RFont::loadFnt(const rs_ptr<RTexture>& texture, const std::u16string& path, uint32_t mode)
{
    // The old data and glyphs go first, so a failed load leaves an empty font with its fallback
    // off, not the previous one.
    setFontData(nullptr);
    clearCustomGlyphs();
    m_fontId = -1;
    m_fallbackEnabled = false;
    m_fallbackCharacter = 0;
    RFileLoadOptions options;
    options.mode = mode;
    const rs_ptr<RMemBlock> file = RFile::loadWhole(options, path);
    m_fontId = 0;
    setFontData(std::make_unique<qx::fmt_rfnt1::FontData>(file, texture));
    if (!m_data->isValid()) {
        setFontData(nullptr);
        m_fontId = -1;
        return false;
    }
    m_spriteFlagValue = 1;
    if (texture) {
        // Sent to GL again at its next bind, with nearest filtering.
        texture->beginPixelWrite();
        texture->endPixelWrite();
        texture->setFilter(RTEXTURE_FILTER_NEAREST);
    }
    m_fallbackEnabled = true;
    m_fallbackCharacter = kFdFallback;
    return true;
}

rs_ptr<RFont> RFont::createDebugFont()
{
    RFileLoadOptions options;
    const rs_ptr<RMemBlock> package = RFile::loadWhole(options, u"/spec_win/font/debug.font.memfs");
    if (!package)
        return nullptr;
    rs_ptr<RFont> font(new RFont());
    return font->load(1, package) ? font : nullptr;
}

rs_ptr<RFont> RFont::createDefaultFont()
{
    RFileLoadOptions options;
    const rs_ptr<RTexture> texture =
        RFile::loadTexture(options, u"/spec_win/font/higago_b.rtex", RTexture::kFormatAsStored);
    if (!texture)
        return nullptr;
    rs_ptr<RFont> font(new RFont());
    return font->loadFnt(texture, u"/spec_win/font/higago_b.fnt", RFileMode::kLoader) ? font : nullptr;
}

int32_t RFont::lookUpGlyphIndex(uint16_t character)
{
    if (!m_data)
        return -1;
    // Runs at most twice. With fallback U+25A0 and no glyph for U+4E00, the first pass stores -1
    // for U+4E00, and the second stores and returns the index of U+25A0. The cache then holds the
    // fallback character, so asking for U+4E00 again takes both passes.
    for (;;) {
        if (m_cacheValid && character == m_cachedCharacter)
            return m_cachedIndex;
        m_cacheValid = true;
        m_cachedCharacter = character;
        m_cachedIndex = m_data->getGlyphIndex(character);
        if (m_cachedIndex != -1 || !m_fallbackEnabled)
            return m_cachedIndex;
        // Ends the loop when the fallback character has no glyph itself.
        if (character == m_fallbackCharacter)
            return -1;
        character = m_fallbackCharacter;
    }
}

bool RFont::initCustomGlyphs()
{
    clearCustomGlyphs();
    m_customCodes.reset(new (std::nothrow) uint16_t[kCustomGlyphCapacity]());
    m_customGlyphs.reset(new (std::nothrow) RFontCustomGlyph[kCustomGlyphCapacity]);
    // When one of the two arrays cannot be had, the other is freed too and the capacity stays 0.
    if (!m_customCodes || !m_customGlyphs) {
        clearCustomGlyphs();
        return false;
    }
    m_customCapacity = kCustomGlyphCapacity;
    return true;
}

void RFont::clearCustomGlyphs()
{
    m_customCodes.reset();
    m_customGlyphs.reset();
    m_customCapacity = 0;
    m_customCount = 0;
}

bool RFont::appendCustomGlyph(uint16_t character, const RFontCustomGlyph& glyph)
{
    // Without a table both numbers are 0, so this test also refuses a glyph before
    // initCustomGlyphs.
    if (m_customCount >= m_customCapacity)
        return false;
    m_customCodes[m_customCount] = character;
    m_customGlyphs[m_customCount] = glyph;
    ++m_customCount;
    return true;
}

const RFontCustomGlyph* RFont::findCustomGlyph(uint16_t character) const
{
    // The earliest entry wins, so appending a character twice uses a second slot but does not
    // change the answer.
    for (uint16_t i = 0; i < m_customCount; ++i)
        if (m_customCodes[i] == character)
            return &m_customGlyphs[i];
    return nullptr;
}
