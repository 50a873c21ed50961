#pragma once

#include "game/debug/CardTestLayers.h"
#include "game/screens/LModeSteps.h"
#include "layout/LDialogListener.h"
#include "layout/LGameMode.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

// The frame of the card and ranking tests: their text, a step machine, a
// timer counted and shown every update and a wait that holds the steps.
class LCardTestMode : public LGameMode {
public:
    void exit() override;
    int32_t update() override;

    int32_t step() const { return m_steps.step(); }
    int32_t timer() const { return m_timer; }
    const CardTestLayers& layers() const { return m_layers; }

protected:
    // Step 0, the timer counting from `timerFrames` down to `lowestTimer`,
    // no wait, and all screens covered with black at once. The step layer
    // names the steps from `stepNames`.
    void start(int32_t timerFrames, int32_t lowestTimer, std::span<const std::u16string_view> stepNames);
    // Before the timer is counted.
    virtual void beginUpdate() {}
    // The current step's work; 1 when the mode has finished.
    virtual int32_t runStep(bool entering) = 0;
    // A buttons dialog over the mode that reports to its listener; the
    // second and third buttons join when they are not null.
    void openButtons(const char16_t* message, const char16_t* first, const char16_t* second, const char16_t* third);
    // The step for the dialog's answer: the answer's place in `byAnswer`,
    // else `otherwise`.
    void changeByAnswer(std::initializer_list<int32_t> byAnswer, int32_t otherwise);

    LModeSteps m_steps;
    CardTestLayers m_layers;
    int32_t m_timer = 0;
    int32_t m_wait = 0;
    // The next update leaves the timer as it is.
    bool m_skipTimer = false;
    // The chosen button of the last dialog, -1 before it closes.
    DialogListnerWork m_listener;

private:
    int32_t m_lowestTimer = 0;
    std::span<const std::u16string_view> m_stepNames;
};
