/*
 * Writes layer properties into sprites, both one at a time and as a full set. The functions keep
 * no state of their own, and the flag and rotation writers go directly to the sprite's fields, so
 * they must keep its other flag bits and its change mark right themselves.
 */
#include "layout/LSpriteLook.h"

#include "engine/scene/R2dScreen.h"
#include "engine/scene/RSprite.h"
#include "layout/LLayer.h"

namespace LSpriteLook {

void placeOnView(RSprite& sprite, uint16_t viewId, int32_t priority)
{
    sprite.setScreen(R2dScreen::findById(viewId));
    sprite.setDrawOrder(priority);
    sprite.setIgnorePivot(false);
    sprite.setAbsolutePosition(false);
    sprite.setVisible(true);
}

void applyFlags(RSprite& sprite, uint32_t flags)
{
    // Higher layer flags are masked off so they cannot spill past the blend field: 0x41 keeps 0x01
    // and becomes 0x40.
    const uint16_t bits = static_cast<uint16_t>((flags & 0x3Fu) << RSprite::kBlendShift);
    sprite.objectFlags = static_cast<uint16_t>((sprite.objectFlags & ~RSprite::kBlendMask) | bits);
}

void applyWorldPosition(RSprite& sprite, float x, float y, float z)
{
    sprite.setPositionXY(x, y);
    sprite.setZ(z);
}

void applyRotation(RSprite& sprite, float radians)
{
    if (sprite.rotation == radians)
        return;
    sprite.rotation = radians;
    sprite.objectFlags |= R2dRenderObject::kGeometryChanged;
}

void applyLayerLook(RSprite& sprite, const LLayer& layer)
{
    // Position, scale and rotation are not copied here, so the caller has to apply them
    // separately.
    const LColor& colour = layer.color();
    const LColor& sub = layer.subColor();
    sprite.setColor(colour.r, colour.g, colour.b, colour.a);
    sprite.colorBright = {sub.r, sub.g, sub.b, sub.a};
    applyFlags(sprite, layer.flags());
    sprite.setVisible(layer.isVisible());
    sprite.setRenderingId(layer.renderingId());
    sprite.setRenderGroup(layer.renderGroup());
    sprite.setDrawOrder(layer.priority());
}

} // namespace LSpriteLook
