#pragma once

#include "engine/core/rs_ptr.h"
#include "game/screens/LCardMessagePanel.h"
#include "game/screens/LModeSteps.h"
#include "layout/LDialogListener.h"
#include "layout/LGameMode.h"

#include <cstdint>
#include <string>

class LSubMode_dialog;
class LTextLayer;

// Game mode 10: reads a card in its access-code mode and shows the card's
// access code, grouped by four, only while panel button 1 is held. A
// countdown, or Start, returns to the mode that opened it.
class LGameMode_opx3_cardAccessCodeConfirm final : public LGameMode {
public:
    static constexpr int32_t kCountdownFrames = 3600;
    static constexpr int32_t kShowingFrames = 5400;
    static constexpr int32_t kRetryFrames = 60;
    static constexpr int32_t kProcessingFrames = 120;
    static constexpr int32_t kCannotReadFrames = 180;
    static constexpr int32_t kTermsFrames = 1800;

    static void install();

    void enter() override;
    void exit() override;
    int32_t update() override;
    void onTimeUp() override;

    int32_t step() const { return m_steps.step(); }
    int32_t countdown() const { return m_countdown; }
    const LTextLayer* timeLayer() const { return m_time.get(); }
    const LTextLayer* codeLayer() const { return m_code.get(); }
    const LTextLayer* messageLayer() const { return m_message.get(); }

private:
    // 1 when the mode is finished.
    int32_t runStep(bool entering);
    void stepStartRead(bool entering);
    void stepWaitForCard(bool entering);
    void stepResult(bool entering);
    void stepTerms(bool entering);
    void stepShowCode(bool entering);
    // The lookup ended, the error sound, and another read after a pause.
    void retry(bool playError);
    void showTime();
    void setMessage(const std::u16string& text, float r, float g, float b);

    LModeSteps m_steps;
    int32_t m_countdown = kCountdownFrames;
    int32_t m_wait = 0;
    bool m_readFailedBefore = false;
    bool m_agreed = false;
    rs_ptr<LTextLayer> m_time;
    rs_ptr<LTextLayer> m_code;
    rs_ptr<LTextLayer> m_message;
    DialogListnerWork m_listener;
    LSubMode_dialog* m_dialog = nullptr;
    LCardMessagePanel m_panel;
};
