/*
 * Joins the overlays to the application's slots and feeds them with the app's mode and the
 * installed queries. setup() builds the overlays except the credit overlay, which has its own
 * createCreditOverlay(); teardown() lets that one go as well.
 */
#include "arcade/ArcadeOverlays.h"

#include "arcade/ArcadeCreditQueries.h"
#include "arcade/ArcadeTimeDisplay.h"

#include "game/app/GameApp.h"
#include "game/app/GameCardService.h"
#include "game/app/GamePlatformManager.h"
#include "game/app/GameCreditQueries.h"

void ArcadeOverlays::setup()
{
    m_limit.create();
    GameContinueCountdownSlot::install(&m_limit);
    if (GameApp* app = GameApp::instance())
        ArcadeTimeDisplay::create(app->countdown());
    m_cardService.create();
    m_closingTime.create();
}

void ArcadeOverlays::teardown()
{
    // Assigning an empty overlay drops its layers and textures, so updateCreditOverlay() draws
    // nothing new until it is created again.
    m_credit = ArcadeCreditOverlay();
    GameContinueCountdownSlot::install(nullptr);
    m_limit.release();
    if (GameApp* app = GameApp::instance())
        ArcadeTimeDisplay::release(app->countdown());
    m_cardService.release();
    m_closingTime.release();
}

void ArcadeOverlays::updateCardServiceNotice()
{
    GameApp* app = GameApp::instance();
    if (!app)
        return;
    m_cardService.update(GameCardServiceSlot::get(), app->isCreditScreen(),
                         app->modes().currentId() == kGameModeTitle);
}

void ArcadeOverlays::updateClosingTimeNotice()
{
    // Reads the card line's present state, so the card notice must be updated first for the raised
    // position to match the same frame.
    m_closingTime.update(GamePlatformManager::instance(), m_cardService.line.isShown());
}

void ArcadeOverlays::updateCreditOverlay()
{
    GameApp* app = GameApp::instance();
    if (!app)
        return;
    const GameCreditQueries* queries = GameCreditQuerySlot::get();
    const bool cardReader = app->modes().currentId() == kGameModeCardReader;
    const bool offer = queries ? queries->isContinueOfferShown() : GameCreditQueries::isCountdownOfferShown();
    m_credit.update(queries, app->isCreditScreen(), cardReader, offer);
}

ArcadeOverlays& ArcadeOverlays::install()
{
    // Statics, so the pointers in the slots stay valid after this returns; a further call installs
    // the same objects.
    static ArcadeOverlays overlays;
    static ArcadeCreditQueries queries;
    GameOverlayServiceSlot::install(&overlays);
    GameCreditQuerySlot::install(&queries);
    return overlays;
}
