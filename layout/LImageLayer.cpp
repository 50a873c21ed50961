/*
 * Keeps a sprite and the layer's integer size in step while the picture, its rectangle, its pivot
 * or its view changes. The constructor places the sprite on the view first and then gives it a
 * texture.
 */
#include "layout/LImageLayer.h"

#include "engine/render/RGraphicContext.h"
#include "engine/scene/R2dScreen.h"
#include "layout/LSpriteLook.h"

constinit RObjectPool LImageLayer::s_pool;

LImageLayer::LImageLayer(uint16_t viewId, int32_t priority, const rs_ptr<RTexture>& texture)
    : LSpriteLayer(viewId, priority, new RSprite(0))
{
    LSpriteLook::placeOnView(*m_sprite, viewId, priority);
    if (texture) {
        setTexture(texture);
        return;
    }
    // Without a graphic context the texture stays null and the size becomes 0 x 0.
    const RGraphicContext* context = RGraphicContext::instance();
    setTexture(context ? context->getWhiteTexture() : nullptr);
}

void LImageLayer::setTexture(const rs_ptr<RTexture>& texture)
{
    const float w = texture ? static_cast<float>(texture->imageWidth()) : 0.0f;
    const float h = texture ? static_cast<float>(texture->imageHeight()) : 0.0f;
    setTextureRect(texture, w, h, 0.0f, 0.0f);
}

void LImageLayer::setTextureRect(const rs_ptr<RTexture>& texture, float width, float height, float x, float y)
{
    // The cached size drops fractions while the sprite gets the exact floats: a width of 12.7 is
    // kept as 12.
    m_width = static_cast<int32_t>(width);
    m_height = static_cast<int32_t>(height);
    m_sprite->setTextureAndRect(texture, x, y, width, height);
}

void LImageLayer::setSourceRect(float x, float y, float width, float height)
{
    m_sprite->setSourceRect(x, y, width, height);
    m_width = static_cast<int32_t>(width);
    m_height = static_cast<int32_t>(height);
}

void LImageLayer::attachToView(uint16_t viewId)
{
    m_sprite->setScreen(R2dScreen::findById(viewId));
}

void LImageLayer::usePivot()
{
    m_sprite->setIgnorePivot(false);
}

void LImageLayer::ignorePivot()
{
    m_sprite->setIgnorePivot(true);
}

void LImageLayer::setPivot(float px, float py)
{
    m_sprite->pivot[0] = px;
    m_sprite->pivot[1] = py;
    // Setting a pivot also switches it on, undoing an earlier ignorePivot().
    usePivot();
}

void LImageLayer::setView(const R2dScreen* screen)
{
    if (!screen || screen->screenId == m_viewId)
        return;
    // attachToView() moves only the sprite, so the id is stored here; otherwise the next
    // comparison would use the old view.
    m_viewId = screen->screenId;
    attachToView(m_viewId);
}
