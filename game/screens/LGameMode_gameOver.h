#pragma once

#include "engine/core/rs_ptr.h"
#include "game/screens/LModeSteps.h"
#include "layout/LGameMode.h"
#include "layout/LImageLayer.h"

#include <cstdint>

// Game mode 12: after a play ends without a continue, a picture behind a
// mosaic transition until the last save is answered and for up to five
// seconds, then the title.
class LGameMode_gameOver final : public LGameMode {
public:
    static constexpr GameModeId kModeId = 12;
    static constexpr int32_t kMusicId = 32;
    static constexpr int32_t kCaptureWait = 120;
    static constexpr int32_t kPictureFrames = 300;
    // The first 60 frames of the picture cannot be skipped.
    static constexpr int32_t kSkippableBelow = 240;

    static void install();

    void enter() override;
    int32_t update() override;

    int32_t step() const { return m_steps.step(); }
    int32_t counter() const { return m_counter; }
    const LImageLayer* picture() const { return m_picture.get(); }

private:
    int32_t runStep(bool entering);
    void showPicture();

    LModeSteps m_steps;
    int32_t m_counter = 0;
    rs_ptr<LImageLayer> m_picture;
};
