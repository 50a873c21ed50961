/*
 * Steps timed actions on layers and deletes each one whose walk callback returns true. On a fixed
 * step, stepAll counts the delay down, then hands the locked layer to step, where the fading and
 * moving kinds advance their own timer and write an interpolated value to the layer. afterStepAll
 * is a second walk under the same visibility and delay conditions, and it deletes nothing.
 */
#include "layout/LLayerBehavior.h"

#include <algorithm>

void LLayerBehavior::removeAllForLayer(rs_ptr<LLayer> layer)
{
    // A null argument matches behaviours whose layer is already gone, since their lock gives null
    // too.
    walk([&](LLayerBehavior& behavior) { return behavior.m_layer.lock() == layer; });
    layer = nullptr;
}

void LLayerBehavior::stepAll()
{
    walk([](LLayerBehavior& behavior) {
        const rs_ptr<LLayer> layer = behavior.m_layer.lock();
        if (!layer)
            return true;
        if (!layer->isVisibleInHierarchy())
            return false;
        // The delay counts visible steps: with delay 2, two calls count down and the third one
        // steps.
        if (behavior.delay >= 1) {
            --behavior.delay;
            return false;
        }
        return behavior.step(layer) == 1;
    });
}

void LLayerBehavior::afterStepAll()
{
    walk([](LLayerBehavior& behavior) {
        const rs_ptr<LLayer> layer = behavior.m_layer.lock();
        // With delay 1, stepAll lowers it to 0 without stepping, so an afterStepAll that follows
        // already calls afterStep.
        if (layer && layer->isVisibleInHierarchy() && behavior.delay < 1)
            behavior.afterStep(layer);
        return false;
    });
}

bool LBehaviorTimer::advance()
{
    // With frames 3, three calls return true with counter 1, 2 and 3, so t runs 1/3, 2/3, 1; the
    // fourth resets to 0 and returns false.
    ++counter;
    if (counter <= frames)
        return true;
    counter = 0;
    return false;
}

float LBehaviorTimer::t() const
{
    return std::clamp(static_cast<float>(counter) / static_cast<float>(frames), 0.0f, 1.0f);
}

LLayerBehavior_changeAlpha::LLayerBehavior_changeAlpha(const rs_ptr<LLayer>& layer, int32_t frames, float from,
                                                       float to)
    : LLayerBehavior(layer), m_from(from), m_to(to), m_timer{0, frames}
{
}

int32_t LLayerBehavior_changeAlpha::step(const rs_ptr<LLayer>& layer)
{
    // Nothing is written here, as the step before already had t at 1. With frames 0 the first step
    // finishes and the alpha stays untouched.
    if (!m_timer.advance())
        return 1;
    const LColor& sub = layer->subColor();
    layer->setSubColorRGBA(sub.r, sub.g, sub.b, LBehaviorTimer::lerp(m_from, m_to, m_timer.t()));
    return 0;
}

LLayerBehavior_blinkAlpha::LLayerBehavior_blinkAlpha(const rs_ptr<LLayer>& layer, int32_t frames, float alphaA,
                                                     float alphaB)
    : LLayerBehavior(layer), m_alphaA(alphaA), m_alphaB(alphaB), m_timer{0, frames}
{
}

int32_t LLayerBehavior_blinkAlpha::step(const rs_ptr<LLayer>& layer)
{
    // The counter is 0 after the swap, so the alpha rests one more step at the end just reached: 0
    // to 1 over 2 frames gives 0.5, 1, 1, 0.5, 0, 0.
    if (!m_timer.advance())
        std::swap(m_alphaA, m_alphaB);
    const LColor& sub = layer->subColor();
    layer->setSubColorRGBA(sub.r, sub.g, sub.b, LBehaviorTimer::lerp(m_alphaA, m_alphaB, m_timer.t()));
    return 0;
}

LLayerBehavior_movePos::LLayerBehavior_movePos(const rs_ptr<LLayer>& layer, float startX, float startY, float endX,
                                               float endY, int32_t frames)
    : LLayerBehavior(layer), m_start{startX, startY}, m_end{endX, endY}, m_timer{0, frames}
{
}

int32_t LLayerBehavior_movePos::step(const rs_ptr<LLayer>& layer)
{
    if (!m_timer.advance())
        return 1;
    const float t = m_timer.t();
    layer->setPosition(LBehaviorTimer::lerp(m_start[0], m_end[0], t), LBehaviorTimer::lerp(m_start[1], m_end[1], t));
    return 0;
}

LLayerBehavior_moveOffset::LLayerBehavior_moveOffset(const rs_ptr<LLayer>& layer, float startX, float startY,
                                                     float startZ, float endX, float endY, float endZ, int32_t frames)
    : LLayerBehavior(layer), m_start{startX, startY, startZ}, m_end{endX, endY, endZ}, m_timer{0, frames}
{
}

int32_t LLayerBehavior_moveOffset::step(const rs_ptr<LLayer>& layer)
{
    if (!m_timer.advance())
        return 1;
    const float t = m_timer.t();
    layer->setOffset(LBehaviorTimer::lerp(m_start[0], m_end[0], t), LBehaviorTimer::lerp(m_start[1], m_end[1], t),
                     LBehaviorTimer::lerp(m_start[2], m_end[2], t));
    return 0;
}
