#pragma once

#include <cstdint>

#include "engine/core/RObject.h"
#include "engine/core/rs_ptr.h"

class RCaptureUtil;
class RSprite;

// An effect that a capture slot runs on its display sprite once a frame.
class RCaptureEffectFunc : public RObject {
public:
    RCaptureEffectFunc() = default;
    ~RCaptureEffectFunc() override = default;

    virtual void onStart() {}
    virtual void onEnd() {}
    // True while the effect runs, false once it is finished.
    virtual bool apply(const rs_ptr<RSprite>& sprite, uint8_t hold, RCaptureUtil& capture) = 0;

    // 0 at the start of a capture.
    float progress = 0.0f;
};
