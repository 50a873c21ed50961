#include <algorithm>
#include <vector>

#include "layout/LLayer.h"
#include "layout/LPointerSource.h"

namespace {

float s_savedX = -1.0f;
float s_savedY = -1.0f;

bool offeredBefore(const LLayer* a, const LLayer* b)
{
    if (a->pointerEnabled != b->pointerEnabled)
        return a->pointerEnabled;
    if (a->pointerEnabled) {
        if (a->viewId() != b->viewId())
            return a->viewId() > b->viewId();
        if (a->priority() != b->priority())
            return a->priority() < b->priority();
    }
    return std::greater<const LLayer*>()(a, b);
}

bool insideStored(const LLayer& layer, float x, float y)
{
    return x >= layer.hitLeft && y >= layer.hitTop && x < layer.hitRight && y < layer.hitBottom;
}

void hitTest(LLayer& layer, float x, float y)
{
    layer.pointerWasInside = layer.pointerInside;
    float left = layer.hitOffsetX + layer.x();
    float top = layer.hitOffsetY + layer.y();
    const float width = layer.hitWidth * layer.scaleX();
    const float height = layer.hitHeight * layer.scaleY();
    if (layer.hitCentred) {
        left -= width * 0.5f;
        top -= height * 0.5f;
    }
    layer.hitLeft = left;
    layer.hitTop = top;
    layer.hitRight = left + width;
    layer.hitBottom = top + height;
    layer.pointerInside = insideStored(layer, x, y);
    if (!layer.pointerWasInside && layer.pointerInside)
        layer.onPointerEnter(x, y);
    if (layer.pointerCapture || layer.pointerInside)
        layer.onPointerMove(layer.pointerInside, x, y);
}

// Offers one event to the enabled layers in order until one takes it.
template <class Offer>
void offer(const std::vector<rs_ptr<LLayer>>& layers, float x, float y, Offer&& call)
{
    for (const rs_ptr<LLayer>& layer : layers) {
        if (!layer->pointerEnabled)
            return;
        const bool inside = insideStored(*layer, x, y);
        if ((layer->pointerCapture || inside) && call(*layer, inside))
            return;
    }
}

} // namespace

void LLayer::dispatchPointer()
{
    // Counted references: a hook that drops a layer's last other reference
    // leaves it alive until the dispatch ends.
    std::vector<rs_ptr<LLayer>> layers;
    layers.reserve(static_cast<size_t>(s_count));
    for (LLayer* layer = head(); layer != endMarker() && layer != nullptr; layer = layer->m_next)
        layers.emplace_back(layer);
    std::stable_sort(layers.begin(), layers.end(),
                     [](const rs_ptr<LLayer>& a, const rs_ptr<LLayer>& b) { return offeredBefore(a.get(), b.get()); });

    const LPointerState state = LPointerSource::current().read();
    const float x = state.present ? static_cast<float>(state.x) : s_savedX;
    const float y = state.present ? static_cast<float>(state.y) : s_savedY;
    const uint32_t buttons = state.present ? state.buttons : 0;

    for (const rs_ptr<LLayer>& layer : layers) {
        if (layer->pointerEnabled)
            hitTest(*layer, x, y);
    }
    if (state.pressed)
        offer(layers, x, y, [&](LLayer& l, bool inside) { return l.onPointerDown(inside, x, y, buttons); });
    else if (state.released)
        offer(layers, x, y, [&](LLayer& l, bool inside) { return l.onPointerUp(inside, x, y, buttons); });
    if (state.wheel != 0.0f)
        offer(layers, x, y, [&](LLayer& l, bool inside) { return l.onPointerWheel(inside, x, y, state.wheel); });
    for (const rs_ptr<LLayer>& layer : layers) {
        if (layer->pointerEnabled && layer->pointerWasInside && !layer->pointerInside)
            layer->onPointerLeave(x, y);
    }
    s_savedX = state.present ? x : -1.0f;
    s_savedY = state.present ? y : -1.0f;
}
