/*
 * Forwards the frame work's card calls to the card manager, apart from the online-play flag, which
 * the platform manager holds.
 */
#include "arcade/Opx3CardService.h"

#include "arcade/Opx3ApiManager.h"
#include "arcade/PyneManager.h"

int32_t Opx3CardService::userId() const
{
    return m_platform.cardManager().userId();
}

bool Opx3CardService::isOnlinePlay() const
{
    return m_platform.isOnlinePlay();
}

bool Opx3CardService::isFirstSlotBusy() const
{
    return m_platform.cardManager().slot(0).isBusy();
}

void Opx3CardService::requestEndGame()
{
    m_platform.cardManager().requestEndGame();
}

void Opx3CardService::requestHeartbeat()
{
    m_platform.cardManager().requestHeartbeat();
}

void Opx3CardService::updateRequests()
{
    m_platform.cardManager().updateRequests();
}

void Opx3CardService::update()
{
    // This steps the reader and the alive timer as well as the requests that updateRequests()
    // moves on alone.
    m_platform.cardManager().update();
}
