#pragma once

#include "game/debug/CardTestLayers.h"
#include "game/screens/LModeSteps.h"
#include "layout/LGameMode.h"

#include <cstdint>

// Reads a card's access code and shows it while panel button 1 is held; a
// failed read asks for the card again. Start, or the time running out,
// returns to the previous mode.
class LGameMode_test_opx3_cardAccessCodeDisp final : public LGameMode {
public:
    static constexpr int32_t kLookupFrames = 3600;
    static constexpr int32_t kShowingFrames = 5400;

    void enter() override;
    void exit() override;
    int32_t update() override;

    int32_t step() const { return m_steps.step(); }
    const CardTestLayers& layers() const { return m_layers; }

private:
    int32_t runStep(bool entering);
    void stepStartRead();
    void stepWaitForCard();
    void stepShowCode(bool entering);
    // The lookup ended after the error sound, and another read after a pause.
    void failRead();

    LModeSteps m_steps;
    CardTestLayers m_layers;
    int32_t m_timer = kLookupFrames;
    int32_t m_wait = 0;
    bool m_readFailed = false;
};
