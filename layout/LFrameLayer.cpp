/*
 * Builds a window frame from nine sprites, whose border sizes come from the edge frames shown on
 * them. The setters choose frames and mark the layer dirty; update() then places all nine parts
 * and stretches the edges and the centre into the space between the borders.
 */
#include "layout/LFrameLayer.h"

#include "layout/LSpriteLook.h"

constinit RObjectPool LFrameLayer::s_pool;

LFrameLayer::LFrameLayer(uint16_t viewId, int32_t priority, const rs_ptr<LAnimeData>& data)
    : LDirtyLayer(viewId, priority, true)
{
    for (rs_ptr<LAnimeSprite>& part : m_parts)
        part = new LAnimeSprite(data, viewId, priority);
}

// applyFrame() has to run first, as hasFrame() and currentFrame() describe the frame it last
// fetched.
uint16_t LFrameLayer::showFrame(Part which, int16_t anime, int32_t frame, bool wide)
{
    LAnimeSprite& sprite = *m_parts[which];
    sprite.animation = anime;
    sprite.framePosition = static_cast<float>(frame);
    sprite.applyFrame();
    dirty = true;
    if (!sprite.hasFrame())
        return 0;
    return wide ? sprite.currentFrame().width : sprite.currentFrame().height;
}

void LFrameLayer::setLeftEdge(int16_t anime, int32_t frame)
{
    leftBorder = showFrame(LeftEdge, anime, frame, true);
}

void LFrameLayer::setRightEdge(int16_t anime, int32_t frame)
{
    rightBorder = showFrame(RightEdge, anime, frame, true);
}

void LFrameLayer::setTopEdge(int16_t anime, int32_t frame)
{
    topBorder = showFrame(TopEdge, anime, frame, false);
}

void LFrameLayer::setBottomEdge(int16_t anime, int32_t frame)
{
    bottomBorder = showFrame(BottomEdge, anime, frame, false);
}

void LFrameLayer::setParts(int16_t anime, int32_t topLeft, int32_t top, int32_t topRight, int32_t left,
                           int32_t centre, int32_t right, int32_t bottomLeft, int32_t bottom, int32_t bottomRight)
{
    showFrame(TopLeft, anime, topLeft, true);
    showFrame(TopRight, anime, topRight, true);
    showFrame(BottomLeft, anime, bottomLeft, true);
    showFrame(BottomRight, anime, bottomRight, true);
    showFrame(Centre, anime, centre, true);
    setTopEdge(anime, top);
    setBottomEdge(anime, bottom);
    setLeftEdge(anime, left);
    setRightEdge(anime, right);
}

// Animation -1 clears a part. The edges go through their setters so that the border sizes fall to
// 0 as well.
void LFrameLayer::resetParts()
{
    for (Part corner : {TopLeft, TopRight, BottomLeft, BottomRight, Centre})
        showFrame(corner, -1, 0, true);
    setTopEdge(-1, 0);
    setBottomEdge(-1, 0);
    setLeftEdge(-1, 0);
    setRightEdge(-1, 0);
}

void LFrameLayer::setBarParts(int16_t anime, int32_t left, int32_t centre, int32_t right)
{
    // Comes first, as it would wipe the new parts. It also zeroes the top and bottom borders, so
    // the bar's parts span the full height.
    resetParts();
    setLeftEdge(anime, left);
    setRightEdge(anime, right);
    showFrame(Centre, anime, centre, true);
}

// The layer's position is the middle of the unscaled frame: x 10 with width 128 gives 74. Set
// width and height before calling this.
void LFrameLayer::setTopLeft(float x, float y)
{
    setPosition(x + width * 0.5f, y + height * 0.5f);
}

// width and height are plain fields, so changing them alone does not bring a new layout; dirty
// must be set too.
void LFrameLayer::update()
{
    if (!dirty)
        return;
    const float x0 = getWorldX() - width * 0.5f;
    const float y0 = getWorldY() - height * 0.5f;
    const float z = getWorldZ();
    const float xL = x0 + leftBorder;
    // The world scale stretches the frame to the right and down from its top left corner, which
    // itself is found with the unscaled size.
    const float xR = getWorldScaleX() * width + x0 - rightBorder;
    const float yT = y0 + topBorder;
    const float yB = getWorldScaleY() * height + y0 - bottomBorder;
    const LAnimeSprite& centre = *m_parts[Centre];
    const float cw = centre.hasFrame() ? centre.currentFrame().width : 0.0f;
    const float ch = centre.hasFrame() ? centre.currentFrame().height : 0.0f;
    // For world x 74, width 128, scale 1 and borders of 8, x0 is 10, xL 18 and xR 130; a centre 16
    // wide is then stretched by 112 / 16 = 7. Without a centre frame the factor is 0, which avoids
    // a division by zero.
    const float sx = cw != 0.0f ? (xR - xL) / cw : 0.0f;
    const float sy = ch != 0.0f ? (yB - yT) / ch : 0.0f;
    struct Place {
        Part part;
        float x, y;
        bool scaled;
        float sx, sy;
    };
    // The edges share the centre's factors, so they fill their gap exactly only if their frames
    // are as long as the centre's.
    const Place places[9] = {
        {TopLeft, x0, y0, false, 1, 1},    {TopRight, xR, y0, false, 1, 1}, {BottomLeft, x0, yB, false, 1, 1},
        {BottomRight, xR, yB, false, 1, 1}, {LeftEdge, x0, yT, true, 1, sy}, {RightEdge, xR, yT, true, 1, sy},
        {TopEdge, xL, y0, true, sx, 1},     {BottomEdge, xL, yB, true, sx, 1}, {Centre, xL, yT, true, sx, sy},
    };
    for (const Place& place : places) {
        LAnimeSprite& sprite = *m_parts[place.part];
        LSpriteLook::applyLayerLook(sprite, *this);
        LSpriteLook::applyWorldPosition(sprite, place.x, place.y, z);
        if (place.scaled)
            sprite.setScaleXY(place.sx, place.sy);
    }
    dirty = false;
}
