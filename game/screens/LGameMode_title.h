#pragma once

#include "engine/core/rs_ptr.h"
#include "game/screens/LModeSteps.h"
#include "layout/LGameMode.h"

#include <cstdint>

class LSsLayer;
class LTextLayer;

// Game mode 8: the title animation over its music, waiting for Start (the
// card reader), panel button 1 held (the access-code confirmation) or the
// end of the attract time (the boot logo).
class LGameMode_title final : public LGameMode {
public:
    static constexpr int32_t kMusicId = 31;
    static constexpr int32_t kAttractFrames = 1800;
    static constexpr int32_t kHoldFrames = 60;
    static constexpr int32_t kLoopFrame = 128;

    static void install();

    void enter() override;
    int32_t update() override;

    int32_t step() const { return m_steps.step(); }
    int32_t attractCounter() const { return m_attract; }
    int32_t holdCounter() const { return m_hold; }
    const LSsLayer* titleLayer() const { return m_title.get(); }
    const LTextLayer* versionLayer() const { return m_version.get(); }

private:
    // 1 when the mode is finished.
    int32_t runStep(bool entering);
    void stepComingIn(bool entering);
    void stepPressStart(bool entering);
    static void leaveToBlack();
    static void prepareFreshPlay();

    LModeSteps m_steps;
    int32_t m_attract = 0;
    int32_t m_hold = 0;
    // Without the title animation the title goes straight to the boot logo.
    bool m_broken = false;
    rs_ptr<LTextLayer> m_version;
    rs_ptr<LSsLayer> m_title;
};
