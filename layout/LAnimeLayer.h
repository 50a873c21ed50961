/*
 * Wraps an animated sprite in a sprite layer, with its objects drawn from a pool.
 */
#pragma once

#include "engine/core/RObjectPool.h"
#include "layout/LAnimeSprite.h"
#include "layout/LSpriteLayer.h"

// One animated sprite as a layer.
class LAnimeLayer : public LSpriteLayer {
public:
    LAnimeLayer(uint16_t viewId, int32_t priority, const rs_ptr<LAnimeData>& data);

    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    static constinit RObjectPool s_pool;

    // The cast holds because the constructor gives the base an LAnimeSprite.
    LAnimeSprite& sprite() const { return static_cast<LAnimeSprite&>(*m_sprite); }
};
