/*
 * Forwards layer transform changes to the sprite. The hooks ignore their arguments and read the
 * layer's world values, so parent transforms are included.
 */
#include "layout/LSpriteLayer.h"

#include "layout/LSpriteLook.h"

LSpriteLayer::LSpriteLayer(uint16_t viewId, int32_t priority, rs_ptr<RSprite> sprite)
    : LLayer(viewId, priority), m_sprite(std::move(sprite))
{
}

LSpriteLayer::~LSpriteLayer()
{
    // Other holders of the rs_ptr may keep the sprite alive, so it is taken off its screen here.
    m_sprite->setScreen(nullptr);
}

void LSpriteLayer::onPositionChanged(float, float, float)
{
    LSpriteLook::applyWorldPosition(*m_sprite, getWorldX(), getWorldY(), getWorldZ());
}

void LSpriteLayer::onScaleChanged(float, float)
{
    m_sprite->setScaleXY(getWorldScaleX(), getWorldScaleY());
}

void LSpriteLayer::onRotationChanged(float)
{
    LSpriteLook::applyRotation(*m_sprite, getWorldRotation());
}

void LSpriteLayer::onFlagsChanged(uint32_t flags)
{
    LSpriteLook::applyFlags(*m_sprite, flags);
}
