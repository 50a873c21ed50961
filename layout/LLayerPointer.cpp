#include <algorithm>
#include <vector>

#include "layout/LLayer.h"
#include "layout/LPointerSource.h"

namespace {

float s_savedX = -1.0f;
float s_savedY = -1.0f;

// The offer order of the last dispatch and the list version it was made
// from; the layers only ever have one such order (it ends on the address),
// so while the same layers remain it is only re-sorted when a key changed.
std::vector<LLayer*> s_order;
uint64_t s_orderVersion = 0;
bool s_orderMade = false;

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

template <class BeforeHook>
void hitTest(LLayer& layer, float x, float y, BeforeHook&& beforeHook)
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
    if (!layer.pointerWasInside && layer.pointerInside) {
        beforeHook();
        layer.onPointerEnter(x, y);
    }
    if (layer.pointerCapture || layer.pointerInside) {
        beforeHook();
        layer.onPointerMove(layer.pointerInside, x, y);
    }
}

// Offers one event to the enabled layers in order until one takes it.
template <class BeforeHook, class Offer>
void offer(const std::vector<LLayer*>& layers, float x, float y, BeforeHook&& beforeHook, Offer&& call)
{
    for (LLayer* layer : layers) {
        if (!layer->pointerEnabled)
            return;
        const bool inside = insideStored(*layer, x, y);
        if (layer->pointerCapture || inside) {
            beforeHook();
            if (call(*layer, inside))
                return;
        }
    }
}

} // namespace

void LLayer::dispatchPointer()
{
    // Read before the layers are listed: from the listing to the first hook,
    // no other code runs that could drop one.
    const LPointerState state = LPointerSource::current().read();
    const float x = state.present ? static_cast<float>(state.x) : s_savedX;
    const float y = state.present ? static_cast<float>(state.y) : s_savedY;
    const uint32_t buttons = state.present ? state.buttons : 0;

    const auto before = [](const LLayer* a, const LLayer* b) { return offeredBefore(a, b); };
    if (!s_orderMade || s_orderVersion != s_listVersion) {
        s_order.clear();
        s_order.reserve(static_cast<size_t>(s_count));
        for (LLayer* layer = head(); layer != endMarker() && layer != nullptr; layer = layer->m_next)
            s_order.push_back(layer);
        std::stable_sort(s_order.begin(), s_order.end(), before);
        s_orderVersion = s_listVersion;
        s_orderMade = true;
    } else if (!std::is_sorted(s_order.begin(), s_order.end(), before)) {
        std::stable_sort(s_order.begin(), s_order.end(), before);
    }
    // A copy: a hook may dispatch again, or add and drop layers.
    const std::vector<LLayer*> layers = s_order;
    // Counted references, taken before the first hook runs: a hook that
    // drops a layer's last other reference leaves it alive until the
    // dispatch ends.
    std::vector<rs_ptr<LLayer>> held;
    const auto holdAll = [&] {
        if (held.empty())
            held.assign(layers.begin(), layers.end());
    };

    for (LLayer* layer : layers) {
        if (layer->pointerEnabled)
            hitTest(*layer, x, y, holdAll);
    }
    if (state.pressed)
        offer(layers, x, y, holdAll, [&](LLayer& l, bool inside) { return l.onPointerDown(inside, x, y, buttons); });
    else if (state.released)
        offer(layers, x, y, holdAll, [&](LLayer& l, bool inside) { return l.onPointerUp(inside, x, y, buttons); });
    if (state.wheel != 0.0f)
        offer(layers, x, y, holdAll,
              [&](LLayer& l, bool inside) { return l.onPointerWheel(inside, x, y, state.wheel); });
    for (LLayer* layer : layers) {
        if (layer->pointerEnabled && layer->pointerWasInside && !layer->pointerInside) {
            holdAll();
            layer->onPointerLeave(x, y);
        }
    }
    s_savedX = state.present ? x : -1.0f;
    s_savedY = state.present ? y : -1.0f;
}
