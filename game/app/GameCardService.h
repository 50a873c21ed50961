#pragma once

#include "engine/app/RAppServiceSlot.h"

#include <cstdint>

// The card service and its online requests as the frame work uses them;
// the arcade subsystem installs it with its platform manager.
class GameCardService {
public:
    static constexpr int32_t kNoUser = -1;

    virtual ~GameCardService() = default;
    virtual int32_t userId() const = 0;
    virtual bool isOnlinePlay() const = 0;
    // Whether the first online request slot has a request in flight.
    virtual bool isFirstSlotBusy() const = 0;
    virtual void requestEndGame() = 0;
    virtual void requestHeartbeat() = 0;
    virtual void updateRequests() = 0;
    // The service's per-frame work.
    virtual void update() = 0;
    // What the card-service notice shows: the card database and the game
    // server reached, the first server check finished, the card status
    // (6: no reader).
    virtual bool isDatabaseAlive() const { return false; }
    virtual bool isServerReached() const { return false; }
    virtual bool isFirstServerCheckDone() const { return false; }
    virtual int32_t cardStatus() const { return 0; }
};
using GameCardServiceSlot = RAppServiceSlot<GameCardService>;
