#pragma once

#include "engine/app/RAppServiceSlot.h"

#include <cstdint>
#include <string>
#include <vector>

// A game-wide service that a later subsystem builds: the application's
// set-up creates it and its teardown releases it. Until the subsystem
// installs its side, the step is skipped with one log line.
class GameAppService {
public:
    virtual ~GameAppService() = default;
    virtual void setup() = 0;
    virtual void teardown() = 0;
};

// The script manager, booted with the text language.
class GameScriptService : public GameAppService {};
using GameScriptServiceSlot = RAppServiceSlot<GameScriptService>;

// The story picture manager; a language switch rebuilds it.
class GameStoryPictureService : public GameAppService {};
using GameStoryPictureServiceSlot = RAppServiceSlot<GameStoryPictureService>;

// The field loader with the field list.
class GameFieldService : public GameAppService {};
using GameFieldServiceSlot = RAppServiceSlot<GameFieldService>;

// The arcade overlays: the credit overlay, then the play-time overlay, the
// time display, the card-service and closing-time notices.
class GameOverlayService : public GameAppService {
public:
    virtual void createCreditOverlay() = 0;
    // Each fixed step, after the modes.
    virtual void updateCreditOverlay() = 0;
    // Each frame, after the time display.
    virtual void updateCardServiceNotice() = 0;
    virtual void updateClosingTimeNotice() = 0;
    // Each frame, before the time display: the limit counter, the play
    // time and the continue countdown.
    virtual void updatePlayTimeLimit() = 0;
    // The continue digits show 7 + the continue-time setting.
    virtual void applyContinueTimeSetting() = 0;
    // Arms the limit counter (long with the play data's long-limit flag)
    // and ends any countdown.
    virtual void startPlayTimeLimit() = 0;
    // The counter off, any countdown ended, both limit flags cleared.
    virtual void clearPlayTimeLimit() = 0;
};
using GameOverlayServiceSlot = RAppServiceSlot<GameOverlayService>;

// The card service's game-server client set-up.
class GameServerSetup {
public:
    virtual ~GameServerSetup() = default;
    virtual void setupGameServer(const std::vector<uint8_t>& titleKey, const std::u16string& playerName) = 0;
};
using GameServerSetupSlot = RAppServiceSlot<GameServerSetup>;

// The continue countdown of the arcade overlays; while it runs the modes,
// the story, the fade and the world stand still. Absent, it is not active.
class GameContinueCountdown {
public:
    virtual ~GameContinueCountdown() = default;
    virtual bool isActive() const = 0;
    // Active in a state of 100 to 104, while the offer is on screen.
    virtual bool isOfferShown() const { return false; }
};
using GameContinueCountdownSlot = RAppServiceSlot<GameContinueCountdown>;
