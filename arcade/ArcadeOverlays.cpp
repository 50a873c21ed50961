#include "arcade/ArcadeOverlays.h"

#include "game/app/GameApp.h"
#include "game/app/GameCreditQueries.h"

void ArcadeOverlays::teardown()
{
    m_credit = ArcadeCreditOverlay();
}

void ArcadeOverlays::updateCreditOverlay()
{
    GameApp* app = GameApp::instance();
    if (!app)
        return;
    const GameCreditQueries* queries = GameCreditQuerySlot::get();
    const bool cardReader = app->modes().currentId() == kGameModeCardReader;
    m_credit.update(queries, app->isCreditScreen(), cardReader, queries && queries->isContinueOfferShown());
}

ArcadeOverlays& ArcadeOverlays::install()
{
    static ArcadeOverlays overlays;
    GameOverlayServiceSlot::install(&overlays);
    return overlays;
}
