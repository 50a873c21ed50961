/*
 * Connects a layer's change hooks to one sprite held by reference count. Simple properties are
 * passed straight on, while position, scale and rotation are fetched again from the layer's world
 * values in the source file.
 */
#pragma once

#include "engine/core/rs_ptr.h"
#include "engine/scene/RSprite.h"
#include "layout/LLayer.h"

// A layer drawn through one sprite: the hooks that the image and anime
// layers share, each acting on that sprite.
class LSpriteLayer : public LLayer {
public:
    ~LSpriteLayer() override;

    void onVisibleChanged(bool visible) override { m_sprite->setVisible(visible); }
    void onRenderingIdChanged(int32_t id) override { m_sprite->setRenderingId(id); }
    void onRenderGroupChanged(int32_t group) override { m_sprite->setRenderGroup(group); }
    void onPriorityChanged(int32_t priority) override { m_sprite->setDrawOrder(priority); }
    void onPositionChanged(float x, float y, float z) override;
    // The arguments are an offset, not a position; this works because onPositionChanged() ignores
    // them and reads the world position.
    void onOffsetChanged(float x, float y, float z) override { onPositionChanged(x, y, z); }
    void onScaleChanged(float sx, float sy) override;
    void onRotationChanged(float r) override;
    void onColorChanged(float r, float g, float b, float a) override { m_sprite->setColor(r, g, b, a); }
    void onSubColorChanged(float r, float g, float b, float a) override { m_sprite->colorBright = {r, g, b, a}; }
    void onFlagsChanged(uint32_t flags) override;

protected:
    // The sprite must not be null, since the hooks and the destructor use it unchecked.
    LSpriteLayer(uint16_t viewId, int32_t priority, rs_ptr<RSprite> sprite);

    rs_ptr<RSprite> m_sprite;
};
