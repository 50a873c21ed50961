#pragma once

#include "engine/app/RAppServiceSlot.h"
#include "game/app/GameAppServices.h"
#include "layout/LGameMode.h"

#include <cstdint>

// What the credit overlay's test asks of the subsystems that hold the
// script events, the card reader and the continue countdown; they install
// it. Without it, no event, card or countdown is taken to be running.
class GameCreditQueries {
public:
    virtual ~GameCreditQueries() = default;
    // The mode the running script event returns to.
    virtual GameModeId eventReturnModeId() const = 0;
    virtual int32_t cardReaderStep() const = 0;
    // The card reader's play-started byte.
    virtual bool isCardHeld() const = 0;
    // The continue countdown is active in a state of 100 to 104: by
    // default as the countdown in its slot says.
    virtual bool isContinueOfferShown() const { return isCountdownOfferShown(); }
    // The same without queries installed.
    static bool isCountdownOfferShown()
    {
        const GameContinueCountdown* countdown = GameContinueCountdownSlot::get();
        return countdown && countdown->isOfferShown();
    }
    // The platform's credit state; a machine without a cabinet has none.
    virtual bool isFreePlay() const { return false; }
    virtual int32_t credit() const { return 0; }
    // Coins inserted towards the next credit.
    virtual int32_t remain() const { return 0; }
};
using GameCreditQuerySlot = RAppServiceSlot<GameCreditQueries>;
