/*
 * Declares a picture layer whose texture setters funnel into one path: assignTexture() calls
 * setTexture(), which passes the full image size to setTextureRect(). setSourceRect() changes the
 * rectangle alone and keeps the texture.
 */
#pragma once

#include "engine/core/RObjectPool.h"
#include "engine/core/RPointT.h"
#include "engine/render/RTexture.h"
#include "layout/LSpriteLayer.h"

class R2dScreen;

// A still picture: one texture, or a rectangle of it, through one sprite.
class LImageLayer : public LSpriteLayer {
public:
    // A null texture shows the renderer's 16 x 16 white one.
    LImageLayer(uint16_t viewId, int32_t priority, const rs_ptr<RTexture>& texture);

    // Being noexcept, a null block makes the new expression yield null without running the
    // constructor.
    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    static constinit RObjectPool s_pool;

    void attachToView(uint16_t viewId) override;
    virtual void usePivot();
    virtual void ignorePivot();
    virtual void setPivot(float px, float py);
    virtual void setPivot(const RPointT<float>& point) { setPivot(point.x, point.y); }
    virtual void setFlipX(bool on) { m_sprite->setFlipX(on); }
    virtual void setFlipY(bool on) { m_sprite->setFlipY(on); }
    virtual void setView(const R2dScreen* screen);

    void setTexture(const rs_ptr<RTexture>& texture);
    void setTextureRect(const rs_ptr<RTexture>& texture, float width, float height, float x, float y);
    void setSourceRect(float x, float y, float width, float height);
    void assignTexture(rs_ptr<RTexture> texture) { setTexture(texture); }

    // The reference is valid only while the layer holds its sprite. Rectangle changes made
    // directly through it bypass m_width and m_height.
    RSprite& sprite() const { return *m_sprite; }
    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }

private:
    // Size of the shown rectangle in whole texels, before any scaling.
    int32_t m_width = 0;
    int32_t m_height = 0;
};
