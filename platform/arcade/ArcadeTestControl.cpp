#include "platform/arcade/ArcadeTestControl.h"

#include <algorithm>

#include "platform/arcade/ArcadeBackup.h"
#include "platform/arcade/ArcadeCallLog.h"
#include "platform/arcade/ArcadeControlState.h"
#include "platform/arcade/ArcadeCredit.h"
#include "platform/arcade/ArcadeLibrary.h"

namespace qx::arcadelib::testControl {

namespace {

// Changes the control state under its lock.
template <typename Change>
void change(Change&& apply)
{
    std::lock_guard guard(controlLock());
    apply(controlState());
}

}

void reset()
{
    const ArcadeConfig settings = config();
    {
        std::lock_guard guard(controlLock());
        controlState() = ControlState();
        controlState().applyCredits(settings);
    }
    platformUiChanged().notify_all();
    calllog::clear();
}

bool insertCoin(int32_t kind, std::chrono::milliseconds timeout)
{
    return arcadelib::insertCoin(kind, timeout);
}

void setCredits(int32_t credits)
{
    ensureSettingsLoaded();
    change([&](ControlState& s) { s.credits = std::max(credits, 0); });
}

void setFreePlay(bool freePlay)
{
    ensureSettingsLoaded();
    change([&](ControlState& s) { s.freePlay = freePlay; });
}

void setSwitchOn(int32_t switchNumber, bool on)
{
    if (switchNumber < 0 || switchNumber >= ControlState::kSwitches)
        return;
    change([&](ControlState& s) { s.switches[static_cast<size_t>(switchNumber)] = on; });
}

void setEmoneyWindowOpen(bool open)
{
    change([&](ControlState& s) { s.emoneyWindowOpen = open; });
}

void setPewviewWindowOpen(bool open)
{
    change([&](ControlState& s) { s.pewviewWindowOpen = open; });
}

void setPlatformUiReady(bool ready)
{
    change([&](ControlState& s) { s.platformUiReady = ready; });
    platformUiChanged().notify_all();
}

void setExitNeeded(bool needed)
{
    change([&](ControlState& s) { s.exitNeeded = needed; });
}

void setErrorOccurred(bool occurred)
{
    change([&](ControlState& s) { s.errorOccurred = occurred; });
}

void setSequencePlaying(bool playing)
{
    change([&](ControlState& s) { s.sequencePlaying = playing; });
}

void setSecondsToClosing(int32_t seconds)
{
    change([&](ControlState& s) { s.secondsToClosing = seconds; });
}

void setServerHost(const std::u16string& host)
{
    change([&](ControlState& s) { s.serverHost = host; });
}

void setLocationId(int32_t locationId)
{
    change([&](ControlState& s) { s.locationId = locationId; });
}

void setGameId(const std::u16string& gameId)
{
    change([&](ControlState& s) { s.gameId = gameId; });
}

void setGameVersion(int32_t major, int32_t minor)
{
    change([&](ControlState& s) {
        s.versionMajor = major;
        s.versionMinor = minor;
    });
}

void setDevelop(bool develop)
{
    change([&](ControlState& s) { s.develop = develop; });
}

void setReaderDetected(bool detected)
{
    change([&](ControlState& s) { s.reader.setDetected(detected); });
}

void setDatabaseAlive(bool alive)
{
    change([&](ControlState& s) { s.databaseAlive = alive; });
}

void presentCard(const ArcadeCard& card)
{
    change([&](ControlState& s) { s.reader.present(card); });
}

bool writeBackupRecord(int32_t n, std::span<const uint8_t> bytes)
{
    return arcadelib::writeBackupRecord(n, bytes);
}

std::vector<bool> exitGameCalls()
{
    std::lock_guard guard(controlLock());
    return controlState().exitGameCalls;
}

int32_t executeCalls()
{
    std::lock_guard guard(controlLock());
    return controlState().executeCalls;
}

std::vector<std::string> callLog()
{
    return calllog::entries();
}

void clearCallLog()
{
    calllog::clear();
}

}
