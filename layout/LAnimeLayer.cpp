/*
 * Builds the layer by handing its base a newly made animated sprite.
 */
#include "layout/LAnimeLayer.h"

constinit RObjectPool LAnimeLayer::s_pool;

LAnimeLayer::LAnimeLayer(uint16_t viewId, int32_t priority, const rs_ptr<LAnimeData>& data)
    : LSpriteLayer(viewId, priority, new LAnimeSprite(data, viewId, priority))
{
}
