#pragma once

#include "layout/LGameMode.h"

#include <cstdint>

// Game mode 4: runs the recorded event script full-screen, lets Start skip
// it once the script allows, and requests the recorded next mode when it
// ends.
class LGameMode_tat_event final : public LGameMode {
public:
    enum Step : int32_t { kRunning = 0, kSkipRequested = 90, kSkipping = 91, kEnding = 100 };
    static constexpr uint32_t kButtonStart = 0x800;
    static constexpr uint32_t kOpeningSkipButtons = 0x1FE;

    static void install();

    void enter() override;
    void exit() override;
    int32_t update() override;

    int32_t step() const { return m_step; }
    int32_t frame() const { return m_frame; }
    int32_t wait() const { return m_wait; }

private:
    // The step's own work; 1 when the mode is finished.
    int32_t runStep();
    // The fade or transition that closes an event that ran; its length.
    static int32_t startClosing(int32_t nextMode);

    int32_t m_frame = 0;
    int32_t m_step = kRunning;
    int32_t m_wait = 0;
};
