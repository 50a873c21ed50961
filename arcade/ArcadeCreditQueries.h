#pragma once

#include "game/app/GameCreditQueries.h"

// The credit overlay's questions answered by the cabinet's credits, the
// script event's return mode and the card reader's published step.
class ArcadeCreditQueries final : public GameCreditQueries {
public:
    GameModeId eventReturnModeId() const override;
    int32_t cardReaderStep() const override;
    bool isCardHeld() const override;
    bool isFreePlay() const override;
    int32_t credit() const override;
    int32_t remain() const override;
};
