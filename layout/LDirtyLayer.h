/*
 * Gathers a layer's change hooks into one flag, so that several changes before the next layout
 * cost a single pass. The derived class tests the flag in its own step, lays out and clears it.
 */
#pragma once

#include "layout/LLayer.h"

// A layer that lays its content out again later: every hook only marks it.
class LDirtyLayer : public LLayer {
public:
    void onVisibleChanged(bool) override { dirty = true; }
    void onRenderingIdChanged(int32_t) override { dirty = true; }
    void onRenderGroupChanged(int32_t) override { dirty = true; }
    void onPriorityChanged(int32_t) override { dirty = true; }
    void onPositionChanged(float, float, float) override { dirty = true; }
    void onOffsetChanged(float, float, float) override { dirty = true; }
    void onScaleChanged(float, float) override { dirty = true; }
    void onColorChanged(float, float, float, float) override { dirty = true; }
    void onSubColorChanged(float, float, float, float) override { dirty = true; }
    void onFlagsChanged(uint32_t) override { dirty = true; }

    // Has no default; each derived class decides through the constructor whether its first step
    // lays out.
    bool dirty;

protected:
    LDirtyLayer(uint16_t viewId, int32_t priority, bool startDirty) : LLayer(viewId, priority), dirty(startDirty) {}
};
