#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/arcade/ArcadeCardReader.h"
#include "platform/arcade/ArcadeConfig.h"

// What the test control sets and the simulator's calls answer from.
namespace qx::arcadelib {

struct ControlState {
    static constexpr int32_t kSwitches = 16;

    std::array<bool, kSwitches> switches{};
    bool exitNeeded = false;
    bool errorOccurred = false;
    bool emoneyWindowOpen = false;
    bool pewviewWindowOpen = false;
    bool platformUiReady = true;

    // From the settings at each load and reset; then the coins' and the
    // control's.
    int32_t credits = 0;
    int32_t coins = 0;
    bool freePlay = false;
    bool sequencePlaying = false;

    // The control's answers in place of the settings'; unset: the settings'.
    std::optional<int32_t> secondsToClosing;
    std::optional<std::u16string> serverHost;
    std::optional<int32_t> locationId;
    // Unset: alive when a game-server host is set.
    std::optional<bool> databaseAlive;

    std::u16string gameId = u"QXA1";
    int32_t versionMajor = 1;
    int32_t versionMinor = 0;
    bool develop = false;

    ArcadeCardReader reader;

    std::vector<bool> exitGameCalls;
    int32_t executeCalls = 0;

    void applyCredits(const ArcadeConfig& config)
    {
        credits = config.credits;
        coins = 0;
        freePlay = config.freePlay;
    }
};

std::mutex& controlLock();
ControlState& controlState();
// Signalled when the control opens the platform's window.
std::condition_variable& platformUiChanged();
// Loads "arcade.ini" of the current directory unless settings are loaded,
// so that a first load never overwrites what the control set. Never called
// with controlLock held.
void ensureSettingsLoaded();

}
