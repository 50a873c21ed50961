#pragma once

#include "arcade/ArcadeCardServiceNotice.h"
#include "arcade/ArcadeClosingTimeNotice.h"
#include "arcade/ArcadeCreditOverlay.h"
#include "arcade/ArcadePlayTimeLimit.h"
#include "game/app/GameAppServices.h"

// The arcade overlays over every screen as the application's set-up,
// frame and teardown reach them; install() puts them in its slot and the
// cabinet's answers in the credit-query slot.
class ArcadeOverlays final : public GameOverlayService {
public:
    // The play-time overlay, the time display, the card-service and
    // closing-time notices; the play-time limit serves the continue slot.
    void setup() override;
    void teardown() override;
    void createCreditOverlay() override { m_credit.create(); }
    void updateCreditOverlay() override;
    void updateCardServiceNotice() override;
    void updateClosingTimeNotice() override;
    void updatePlayTimeLimit() override { m_limit.update(); }
    void applyContinueTimeSetting() override { m_limit.applyContinueTimeSetting(); }
    void startPlayTimeLimit() override { m_limit.start(); }
    void clearPlayTimeLimit() override { m_limit.clear(); }

    const ArcadeCreditOverlay& credit() const { return m_credit; }
    const ArcadeCardServiceNotice& cardServiceNotice() const { return m_cardService; }
    const ArcadeClosingTimeNotice& closingTimeNotice() const { return m_closingTime; }
    ArcadePlayTimeLimit& playTimeLimit() { return m_limit; }
    static ArcadeOverlays& install();

private:
    ArcadeCreditOverlay m_credit;
    ArcadeCardServiceNotice m_cardService;
    ArcadeClosingTimeNotice m_closingTime;
    ArcadePlayTimeLimit m_limit;
};
