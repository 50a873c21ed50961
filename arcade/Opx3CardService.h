#pragma once

#include "game/app/GameCardService.h"

class Opx3ApiManager;

// The card service of the frame work, served by the platform manager's
// card manager and its online-play flag.
class Opx3CardService : public GameCardService {
public:
    explicit Opx3CardService(Opx3ApiManager& platform) : m_platform(platform) {}

    int32_t userId() const override;
    bool isOnlinePlay() const override;
    bool isFirstSlotBusy() const override;
    void requestEndGame() override;
    void requestHeartbeat() override;
    void updateRequests() override;
    void update() override;

private:
    Opx3ApiManager& m_platform;
};
