#pragma once

#include "game/debug/LCardTestMode.h"

#include <cstdint>
#include <string>

// Reads a card, loads its user and then, as chosen, uploads the user data
// or a random ranking record; each step's name is shown as it is reached.
class LGameMode_test_opx3_cardReader final : public LCardTestMode {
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

private:
    int32_t runStep(bool entering) override;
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

    int32_t m_userId = -1;
    bool m_uploading = false;
};
