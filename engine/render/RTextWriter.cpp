/*
 * Places characters as sprites in an array lent by the caller, moving a pen as it goes. putChar
 * fills the slot at count, then advancePen moves the pen and calls newLine at the wrap width. The
 * lineFed and overflow flags describe the latest step only, so read them before the next
 * character.
 */
#include "engine/render/RTextWriter.h"

#include "engine/scene/R2dScreen.h"
#include "engine/scene/RSprite.h"

void RTextWriter::releaseArraySprites()
{
    // Runs to capacity, not count, since slots past count may still hold sprites from earlier
    // text.
    for (int32_t i = 0; sprites && i < capacity; ++i)
        sprites[i] = nullptr;
}

void RTextWriter::init(rs_ptr<RSprite>* array, int32_t arrayCapacity, const rs_ptr<RFont>& value)
{
    // Empties the previous array before its pointer is replaced, so that array must still exist.
    releaseArraySprites();
    font = value;
    sprites = array;
    capacity = array ? arrayCapacity : 0;
    count = 0;
    visible = 1;
    lineFed = overflow = 0;
}

void RTextWriter::releaseSprites()
{
    releaseArraySprites();
    font = nullptr;
    sprites = nullptr;
    capacity = 0;
    lineFed = overflow = 0;
}

void RTextWriter::clear()
{
    count = 0;
    releaseArraySprites();
    lineFed = overflow = 0;
    penX = originX;
    penY = originY;
}

void RTextWriter::setColor(uint32_t rgba)
{
    // For example, 0xFF000080 gives red 128/255, about 0.5, no green or blue, and alpha 1.
    colour = {float(rgba & 0xFF) / 255.0f, float((rgba >> 8) & 0xFF) / 255.0f, float((rgba >> 16) & 0xFF) / 255.0f,
              float(rgba >> 24) / 255.0f};
}

RTextWriter::Cursor RTextWriter::getCursor() const
{
    return {static_cast<int16_t>(penX), static_cast<int16_t>(penY), static_cast<int16_t>(penZ)};
}

void RTextWriter::setVisible(bool on)
{
    if (uint8_t(on) == visible)
        return;
    visible = on;
    for (int32_t i = 0; sprites && i < count; ++i)
        if (sprites[i])
            sprites[i]->setVisible(on);
}

void RTextWriter::newLine(float lineHeight)
{
    penX = originX;
    lineFed = 1;
    penY += lineHeight;
    // With originY 10, boxHeight 40 and a pen moved from 30 to 50, 50 >= 50 sets overflow and the
    // pen returns to 30. A boxHeight below 1 means no limit.
    if (boxHeight >= 1 && penY >= float(originY + boxHeight)) {
        overflow = 1;
        penY -= lineHeight;
    }
}

bool RTextWriter::advancePen(float advance, float lineHeight)
{
    lineFed = overflow = 0;
    penX += advance;
    if (wrapWidth >= 1 && penX >= float(originX + wrapWidth)) {
        newLine(lineHeight);
        return true;
    }
    return false;
}

rs_ptr<RSprite> RTextWriter::putChar(uint16_t c)
{
    lineFed = overflow = 0;
    RFontData* data = font ? font->fontData() : nullptr;
    if (!sprites || !data)
        return nullptr;
    if (c <= 31) {
        if (c == 10)
            newLine(scaleY * data->getCellHeight() + float(lineSpacing));
        return nullptr;
    }
    if (count >= capacity)
        return nullptr;
    // A zero advance only tests the wrap: a pen set beyond the edge returns to originX at the same
    // height.
    advancePen(0.0f, 0.0f);
    rs_ptr<RSprite>& slot = sprites[count];
    RPointT<float> offset;
    if (slot) {
        // A character without a glyph still moves the reused sprite to the pen,
        // so that it does not stay where the previous text left it.
        font->setupGlyphSpriteAt(*slot, c, &offset);
        slot->objectId = static_cast<uint16_t>(layer);
        slot->setVisible(visible != 0);
        slot->setColor(colour.x, colour.y, colour.z, colour.w);
        slot->setDrawOrder(drawOrder);
        slot->setRenderPriority(renderPriority);
        slot->setScaleXY(scaleX, scaleY);
        slot->setPosition(penX + scaleX * offset.x, penY + scaleY * offset.y, penZ);
        slot->setScreen(R2dScreen::findById(static_cast<uint16_t>(screenId)));
    } else {
        slot = font->createGlyphSprite(c, screenId, penX, penY, penZ, colour, layer, drawOrder, renderPriority,
                                       &offset);
        if (slot) {
            slot->setPositionXY(slot->position[0] + scaleX * offset.x, slot->position[1] + scaleY * offset.y);
            slot->setScaleXY(scaleX, scaleY);
        }
    }
    // The wrap comes after placing, so a glyph that crosses the edge stays on its line and the
    // next one starts below.
    const float advance = scaleX * data->getGlyphAdvance(font->getGlyphIndex(c)) + float(letterSpacing);
    const float lineHeight = scaleY * data->getCellHeight() + float(lineSpacing);
    advancePen(advance, lineHeight);
    // Counts even when no sprite was made, so that slot stays empty.
    ++count;
    return slot;
}
