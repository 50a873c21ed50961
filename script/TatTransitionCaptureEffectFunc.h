#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/rs_ptr.h"
#include "engine/render/RCaptureEffectFunc.h"

class RTexture;

// The screen as it was, captured and drawn over the live scene, removed by
// a cross-fade, a wave or a wipe shaped by a mask over `duration` ms.
class TatTransitionCaptureEffectFunc : public RCaptureEffectFunc {
public:
    static constexpr int32_t kKindCount = 22;
    static constexpr int32_t kCaptureSlot = 3;

    // The kind whose "Update" name is the text, or -1.
    static int32_t findKind(std::u16string_view name);
    // Ends every running capture, then starts the kind's transition: false
    // for kind 0, true otherwise, also for kinds past the table, which start
    // nothing.
    static bool start(int32_t kind, int32_t duration);
    // The kind's effect at its start; null for kind 0 and kinds past the
    // table.
    static rs_ptr<TatTransitionCaptureEffectFunc> create(int32_t kind, int32_t duration);

    bool apply(const rs_ptr<RSprite>& sprite, uint8_t hold, RCaptureUtil& capture) override;

    float elapsed = 0.0f;
    uint8_t firstCall = 1;
    uint8_t waveMode = 0;
    float softness = 1.0f;
    int32_t duration = 1;
    rs_ptr<RTexture> mask;
};
