#pragma once

#include "arcade/ArcadeCreditOverlay.h"
#include "game/app/GameAppServices.h"

// The arcade overlays over every screen as the application's set-up,
// frame and teardown reach them; install() puts them in its slot.
class ArcadeOverlays final : public GameOverlayService {
public:
    void setup() override {}
    void teardown() override;
    void createCreditOverlay() override { m_credit.create(); }
    void updateCreditOverlay() override;

    const ArcadeCreditOverlay& credit() const { return m_credit; }
    static ArcadeOverlays& install();

private:
    ArcadeCreditOverlay m_credit;
};
