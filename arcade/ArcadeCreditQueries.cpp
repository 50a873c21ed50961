/*
 * Passes each question on to the cabinet's credit library, the card-reader screen or the script
 * manager. It keeps no state of its own, so an answer is what the source reports at the moment of
 * the call.
 */
#include "arcade/ArcadeCreditQueries.h"

#include "game/screens/LGameMode_opx3_cardReader.h"
#include "platform/arcade/ArcadeLibrary.h"
#include "script/TatManager.h"

GameModeId ArcadeCreditQueries::eventReturnModeId() const
{
    return TatManager::nextEventMode();
}

int32_t ArcadeCreditQueries::cardReaderStep() const
{
    return LGameMode_opx3_cardReader::publishedStep();
}

bool ArcadeCreditQueries::isCardHeld() const
{
    return LGameMode_opx3_cardReader::isPlayStarted();
}

bool ArcadeCreditQueries::isFreePlay() const
{
    return qx::arcadelib::Credit_isFreePlay();
}

int32_t ArcadeCreditQueries::credit() const
{
    return qx::arcadelib::Credit_getCredit();
}

int32_t ArcadeCreditQueries::remain() const
{
    return qx::arcadelib::Credit_getRemain();
}
