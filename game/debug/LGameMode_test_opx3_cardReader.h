#pragma once

#include "game/debug/CardTestLayers.h"
#include "game/screens/LModeSteps.h"
#include "layout/LDialogListener.h"
#include "layout/LGameMode.h"

#include <cstdint>
#include <string>

// Reads a card, loads its user and then, as chosen, uploads the user data
// or a random ranking record; each step's name is shown as it is reached.
class LGameMode_test_opx3_cardReader final : public LGameMode {
public:
    enum Step : int32_t {
        kFadeIn = 0,
        kCardTouchWait = 1,
        kCardProcWait = 2,
        kDownloadWait = 3,
        kCardUseConfirm = 4,
        kCardRegQuestion = 5,
        kPhoneRegConfirm = 6,
        kErrorAlreadyOnline = 7,
        kErrorConfirm = 8,
        kUseProcSelect = 9,
        kUserDataUpload = 10,
        kRankDataUpload = 11,
        kCancel = 12,
        kFadeOut = 13,
        kEnd = 14,
    };
    static constexpr int32_t kTimerFrames = 3600;
    static constexpr int32_t kRankingId = 4;
    static constexpr int32_t kScoreLimit = 21599999;

    void enter() override;
    void exit() override;
    int32_t update() override;

    int32_t step() const { return m_steps.step(); }
    int32_t timer() const { return m_timer; }
    const CardTestLayers& layers() const { return m_layers; }

private:
    int32_t runStep(bool entering);
    void stepCardTouchWait(bool entering);
    void stepCardProcWait(bool entering);
    void stepDownloadWait(bool entering);
    void stepCardUseConfirm(bool entering);
    void stepRegisterQuestion(bool entering);
    void stepError(bool entering);
    void stepUseProcSelect(bool entering);
    void stepUpload(bool entering);
    // A pending confirmation: the new-card question or the phone's terms.
    void takeConfirmation();
    void changeSkippingTimer(int32_t next);
    void openButtons(const char16_t* message, const char16_t* first, const char16_t* second, const char16_t* third);

    LModeSteps m_steps;
    CardTestLayers m_layers;
    int32_t m_shownStep = -1;
    int32_t m_timer = kTimerFrames;
    int32_t m_wait = 0;
    bool m_skipTimer = false;
    int32_t m_userId = -1;
    bool m_uploading = false;
    DialogListnerWork m_listener;
};
