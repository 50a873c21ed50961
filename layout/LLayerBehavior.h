#pragma once

#include <cstdint>

#include "engine/core/RIntrusiveListNode.h"
#include "engine/core/RWeakPtr.h"
#include "engine/core/rs_ptr.h"
#include "layout/LLayer.h"

// A small per-step action on one layer, kept in one global list that the
// application steps once per fixed step. The behaviour holds its layer
// weakly and is deleted when it finishes or the layer is gone.
class LLayerBehavior : public RIntrusiveListNode<LLayerBehavior, 1> {
public:
    virtual ~LLayerBehavior() = default;

    // 1: finished, the list deletes the behaviour.
    virtual int32_t step(const rs_ptr<LLayer>& layer) = 0;
    virtual void afterStep(const rs_ptr<LLayer>& /*layer*/) {}

    // Deletes every behaviour of the layer (after the walk when one runs).
    static void removeAllForLayer(rs_ptr<LLayer> layer);
    // The fixed step: behaviours of layers visible in their hierarchy step
    // once their delay has run out; those of hidden layers wait.
    static void stepAll();
    // The end-of-frame walk.
    static void afterStepAll();

    const RWeakPtr<LLayer>& layer() const { return m_layer; }

    int32_t delay = 0;

protected:
    explicit LLayerBehavior(const rs_ptr<LLayer>& layer) : m_layer(layer) {}

private:
    RWeakPtr<LLayer> m_layer;
};

// The shared timing of the fading kinds: the counter runs 1..frames.
struct LBehaviorTimer {
    int32_t counter = 0;
    int32_t frames = 0;
    // Advances; false when the cycle ended (the counter is then 0 again).
    bool advance();
    float t() const;
    static float lerp(float from, float to, float t) { return from + (to - from) * t; }
};

class LLayerBehavior_changeAlpha : public LLayerBehavior {
public:
    LLayerBehavior_changeAlpha(const rs_ptr<LLayer>& layer, int32_t frames, float from, float to);
    int32_t step(const rs_ptr<LLayer>& layer) override;
    const LBehaviorTimer& timer() const { return m_timer; }

private:
    float m_from;
    float m_to;
    LBehaviorTimer m_timer;
};

// Runs A to B, back to A and so on; never finishes.
class LLayerBehavior_blinkAlpha : public LLayerBehavior {
public:
    LLayerBehavior_blinkAlpha(const rs_ptr<LLayer>& layer, int32_t frames, float alphaA, float alphaB);
    int32_t step(const rs_ptr<LLayer>& layer) override;

private:
    float m_alphaA;
    float m_alphaB;
    LBehaviorTimer m_timer;
};

class LLayerBehavior_movePos : public LLayerBehavior {
public:
    LLayerBehavior_movePos(const rs_ptr<LLayer>& layer, float startX, float startY, float endX, float endY,
                           int32_t frames);
    int32_t step(const rs_ptr<LLayer>& layer) override;

private:
    float m_start[2];
    float m_end[2];
    LBehaviorTimer m_timer;
};

class LLayerBehavior_moveOffset : public LLayerBehavior {
public:
    LLayerBehavior_moveOffset(const rs_ptr<LLayer>& layer, float startX, float startY, float startZ, float endX,
                              float endY, float endZ, int32_t frames);
    int32_t step(const rs_ptr<LLayer>& layer) override;

private:
    float m_start[3];
    float m_end[3];
    LBehaviorTimer m_timer;
};
