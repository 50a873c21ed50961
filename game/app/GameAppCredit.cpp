/*
 * Decides from the mode, and from the credit queries where installed, whether a credit screen is
 * showing.
 */
#include "game/app/GameApp.h"
#include "game/app/GameCreditQueries.h"

bool GameApp::isCreditScreen() const
{
    const GameCreditQueries* queries = GameCreditQuerySlot::get();
    GameModeId id = m_modes.currentId();
    if (id == kGameModeTatEvent && queries)
        id = queries->eventReturnModeId();
    else if (id == kGameModeNone)
        id = m_modes.nextId();
    if (id == kGameModeBootLogo || id == kGameModeTitle)
        return true;
    // With queries installed, the card reader counts up to step 17 in any case, and from step 18
    // on only while no card is held.
    if (id == kGameModeCardReader)
        return !queries || queries->cardReaderStep() <= 17 || !queries->isCardHeld();
    return queries ? queries->isContinueOfferShown() : GameCreditQueries::isCountdownOfferShown();
}
