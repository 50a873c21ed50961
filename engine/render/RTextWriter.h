#pragma once

#include <cstdint>

#include "engine/core/RVector4.h"
#include "engine/core/rs_ptr.h"
#include "engine/render/RFont.h"

class RSprite;

// Lays text out one character at a time as glyph sprites of a font on a 2D
// screen, with a pen inside a text box: lines break at the wrap width and
// on line feeds, and a break that reaches the bottom of the box is reported.
// The sprite array belongs to the caller; sprites already in it are reused.
class RTextWriter {
public:
    struct Cursor {
        int16_t x;
        int16_t y;
        int16_t z;
    };

    RTextWriter() = default;
    RTextWriter(const RTextWriter&) = delete;
    RTextWriter& operator=(const RTextWriter&) = delete;

    void init(rs_ptr<RSprite>* sprites, int32_t capacity, const rs_ptr<RFont>& font);
    void releaseSprites();
    // Releases the placed sprites and puts the pen back at the origin.
    void clear();
    // Red in the lowest byte.
    void setColor(uint32_t rgba);
    Cursor getCursor() const;
    void setVisible(bool on);
    // The sprite placed for the character, or null.
    rs_ptr<RSprite> putChar(uint16_t c);
    void newLine(float lineHeight);
    // True when the advance broke the line.
    bool advancePen(float advance, float lineHeight);

    int16_t screenId = 0;
    int16_t originX = 0;
    int16_t originY = 0;
    int16_t wrapWidth = 0;
    int16_t boxHeight = 0;
    int16_t letterSpacing = 0;
    int16_t lineSpacing = 0;
    int16_t layer = 0;
    int16_t renderPriority = 128;
    int16_t drawOrder = 0;
    float penX = 0.0f;
    float penY = 0.0f;
    float penZ = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    RVector4 colour{1.0f, 1.0f, 1.0f, 1.0f};
    rs_ptr<RFont> font;
    rs_ptr<RSprite>* sprites = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;
    uint8_t visible = 1;
    uint8_t lineFed = 0;
    uint8_t overflow = 0;

private:
    void releaseArraySprites();
};
