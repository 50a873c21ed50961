/*
 * Turns a character into a new sprite, or points an existing sprite at its glyph. Both ways go
 * through findGlyph, which gathers texture, source rectangle and offset from the custom table or
 * the font data. The caller's sprite and offset are written after every check has passed, so a
 * failure leaves them as they were.
 */
#include "engine/render/RFont.h"

#include "engine/scene/R2dScreen.h"
#include "engine/scene/RSprite.h"

namespace {

struct GlyphSource {
    rs_ptr<RTexture> texture;
    float rect[4] = {};
    RPointT<float> offset;
};

// The custom glyph when allowed and registered, else the font's own.
bool findGlyph(RFont& font, uint16_t c, bool allowCustom, GlyphSource& out)
{
    const RFontData* data = font.fontData();
    // A font without data gives no glyph at all, not even a registered custom one.
    if (!data)
        return false;
    if (allowCustom) {
        if (const RFontCustomGlyph* custom = font.findCustomGlyph(c)) {
            out.texture = custom->texture;
            out.rect[0] = custom->x;
            out.rect[1] = custom->y;
            out.rect[2] = custom->width;
            out.rect[3] = custom->height;
            out.offset = font.customGlyphOffset();
            return true;
        }
    }
    // The index may be that of the fallback character. The custom table was searched for the
    // character asked for, so a custom glyph of the fallback character is not used in its place.
    const int32_t index = font.getGlyphIndex(c);
    if (index < 0)
        return false;
    const RPointT<float> corner = data->getGlyphPos(index);
    const RPointT<float> cell = data->getGlyphCellSize(index);
    out.texture = data->getGlyphTexture(index);
    out.rect[0] = corner.x;
    out.rect[1] = corner.y;
    out.rect[2] = cell.x;
    out.rect[3] = cell.y;
    out.offset = data->getGlyphOffset(index);
    return true;
}

}

rs_ptr<RSprite> RFont::createGlyphSprite(uint16_t c, int16_t screenId, float x, float y, float z,
                                         const RVector4& colour, int16_t layer, int32_t drawOrder,
                                         int32_t renderPriority, RPointT<float>* offset)
{
    GlyphSource glyph;
    if (!findGlyph(*this, c, true, glyph))
        return nullptr;
    R2dScreen* screen = R2dScreen::findById(static_cast<uint16_t>(screenId));
    if (!screen)
        return nullptr;
    rs_ptr<RSprite> sprite = new RSprite(static_cast<uint16_t>(layer));
    if (!sprite)
        return nullptr;
    sprite->setScreen(screen);
    sprite->setDrawOrder(drawOrder);
    sprite->setTexture(glyph.texture);
    sprite->setPositionXY(x, y);
    sprite->setSourceRect(glyph.rect[0], glyph.rect[1], glyph.rect[2], glyph.rect[3]);
    sprite->setScaleXY(1.0f, 1.0f);
    sprite->setColor(colour.x, colour.y, colour.z, colour.w);
    // The font's flag value serves as the blend mode: 1 after loadFnt, 0 for a new font unless it
    // is set.
    sprite->setBlendMode(spriteFlagValue());
    sprite->setVisible(true);
    sprite->setZ(z);
    sprite->pivot[0] = sprite->pivot[1] = 0.0f;
    sprite->acquireScreenId();
    sprite->setRenderPriority(renderPriority);
    // The offset is reported, not applied: with the pen at x 100 and an offset of 3, the sprite
    // stands at 100 and the caller has to add the 3.
    if (offset)
        *offset = glyph.offset;
    return sprite;
}

bool RFont::setupGlyphSprite(RSprite& sprite, uint16_t c, RPointT<float>* offset, bool allowCustom)
{
    GlyphSource glyph;
    if (!findGlyph(*this, c, allowCustom, glyph))
        return false;
    // Position, colour, blend mode and screen of the sprite stay as they are, which suits a sprite
    // reused for another character.
    sprite.setTextureAndRect(glyph.texture, glyph.rect[0], glyph.rect[1], glyph.rect[2], glyph.rect[3]);
    if (offset)
        *offset = glyph.offset;
    return true;
}

bool RFont::setupGlyphSpriteAt(RSprite& sprite, uint16_t c, RPointT<float>* offset)
{
    return setupGlyphSprite(sprite, c, offset, true);
}
