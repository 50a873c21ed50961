#pragma once

#include "game/debug/LCardTestMode.h"

#include <cstdint>

// Reads a card's access code and shows it while panel button 1 is held; a
// failed read asks for the card again. Start, or the time running out,
// returns to the previous mode.
class LGameMode_test_opx3_cardAccessCodeDisp final : public LCardTestMode {
public:
    static constexpr int32_t kLookupFrames = 3600;
    static constexpr int32_t kShowingFrames = 5400;

    void enter() override;

private:
    // The code is shown only on the updates that ask for it.
    void beginUpdate() override;
    int32_t runStep(bool entering) override;
    void stepStartRead();
    void stepWaitForCard();
    void stepShowCode(bool entering);
    // The lookup ended after the error sound, and another read after a pause.
    void failRead();

    bool m_readFailed = false;
};
