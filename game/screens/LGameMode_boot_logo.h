#pragma once

#include "engine/core/rs_ptr.h"
#include "layout/LGameMode.h"

#include <cstdint>

class LImageLayer;
class RTexture;

// Game mode 7: two full-screen logos, each faded in, held and faded to
// white, then the prologue event (or the title when its script is missing).
// Start with a credit goes to the title at any time.
class LGameMode_boot_logo final : public LGameMode {
public:
    static constexpr int32_t kIdleStep = 0xBADBEEF;
    static constexpr int32_t kLogoFrames = 360;
    static constexpr int32_t kFadeStartFrame = 300;
    static constexpr int32_t kFirstSkipFrame = 35;
    static constexpr int32_t kFadeFrames = 30;

    static void install();

    void enter() override;
    int32_t update() override;

    int32_t step() const { return m_step; }
    int32_t frame() const { return m_frame; }
    const LImageLayer* logoLayer() const { return m_layer.get(); }

private:
    // The step's own work; 1 when the mode is finished.
    int32_t runStep();
    void showLogo(const rs_ptr<RTexture>& texture);
    // One frame of the logo being shown; true once it is over.
    bool stepLogoTimer();

    int32_t m_step = 0;
    int32_t m_frame = 0;
    rs_ptr<RTexture> m_firstLogo;
    rs_ptr<RTexture> m_secondLogo;
    rs_ptr<RTexture> m_black;
    rs_ptr<LImageLayer> m_layer;
};
