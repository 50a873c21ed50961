#include "platform/arcade/ArcadeLibrary.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/arcade/ArcadeCallLog.h"
#include "platform/arcade/ArcadeControlState.h"
#include "platform/arcade/ArcadeTitleKey.h"

#include "platform/sys/SysDirectory.h"
#include "platform/sys/SysUtf.h"

namespace qx::arcadelib {

namespace {

struct LibraryState {
    bool loaded = false;
    // Where "arcade.ini" and "gameserver.keys" are.
    std::string folder;
    ArcadeSettings settings;
    ArcadeConfig config;
    std::u16string appRoot;
    std::u16string serverHost;
};

std::mutex& stateLock()
{
    static std::mutex lock;
    return lock;
}

LibraryState& state()
{
    static LibraryState s;
    return s;
}

std::string withoutTrailingSeparator(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

void loadLocked(const std::string& folder)
{
    LibraryState& s = state();
    s.settings = ArcadeSettings();
    // An unknown folder (a current directory that was removed) must not
    // turn the engine paths of the application root into paths from "/".
    const std::string base = folder.empty() ? std::string(".") : withoutTrailingSeparator(folder);
    s.folder = base;
    const bool found = s.settings.loadFile(base + "/" + ArcadeSettings::kFileName);
    std::vector<std::string> warnings;
    s.config = ArcadeConfig::read(s.settings, found, warnings);
    for (const std::string& warning : warnings)
        std::fprintf(stderr, "arcade: %s\n", warning.c_str());
    std::string root = s.settings.get("appRoot");
    if (root.empty())
        root = base;
    else if (root[0] != '/')
        root = base + "/" + root;
    s.appRoot = sys::utf8ToUtf16(withoutTrailingSeparator(root));
    s.serverHost = sys::utf8ToUtf16(s.config.gameServerHost);
    {
        std::lock_guard guard(controlLock());
        controlState().applyCredits(s.config);
    }
    s.loaded = true;
}

LibraryState& loadedState()
{
    if (!state().loaded)
        loadLocked(sys::currentDirectory());
    return state();
}

bool loadKey(const char* name, std::vector<uint8_t>& key)
{
    std::string folder;
    {
        std::lock_guard guard(stateLock());
        folder = loadedState().folder;
    }
    return ArcadeTitleKey::loadFile(folder + "/" + ArcadeTitleKey::kFileName, name, key);
}

bool readSwitch(int32_t switchNumber)
{
    if (switchNumber < 0 || switchNumber >= ControlState::kSwitches)
        return false;
    std::lock_guard guard(controlLock());
    return controlState().switches[static_cast<size_t>(switchNumber)];
}

bool readFlag(const std::optional<uint8_t>& flag, uint8_t& out)
{
    if (!flag)
        return false;
    out = *flag;
    return true;
}

int32_t secondsToClosing(int32_t closingMinutes)
{
    constexpr int32_t kDay = 24 * 3600;
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    const int32_t secondsOfDay = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    int32_t seconds = (closingMinutes * 60 - secondsOfDay) % kDay;
    if (seconds > kDay / 2)
        seconds -= kDay;
    else if (seconds <= -kDay / 2)
        seconds += kDay;
    return seconds;
}

}

void ensureSettingsLoaded()
{
    std::lock_guard guard(stateLock());
    loadedState();
}

void loadSettings(const std::string& folder)
{
    std::lock_guard guard(stateLock());
    loadLocked(folder);
}

ArcadeSettings settings()
{
    std::lock_guard guard(stateLock());
    return loadedState().settings;
}

ArcadeConfig config()
{
    std::lock_guard guard(stateLock());
    return loadedState().config;
}

bool loadTitleKey(std::vector<uint8_t>& key)
{
    return loadKey(ArcadeTitleKey::kTitleKey, key);
}

bool loadKeyMask(std::vector<uint8_t>& mask)
{
    return loadKey(ArcadeTitleKey::kKeyMask, mask);
}

const char16_t* System_getAppRootPath()
{
    calllog::record("System_getAppRootPath");
    std::lock_guard guard(stateLock());
    return loadedState().appRoot.c_str();
}

bool System_isDevelop()
{
    calllog::record("System_isDevelop");
    std::lock_guard guard(controlLock());
    return controlState().develop;
}

const char16_t* System_getGameId()
{
    calllog::record("System_getGameId");
    std::lock_guard guard(controlLock());
    return controlState().gameId.c_str();
}

void System_getGameVersion(int32_t& major, int32_t& minor)
{
    calllog::record("System_getGameVersion");
    std::lock_guard guard(controlLock());
    major = controlState().versionMajor;
    minor = controlState().versionMinor;
}

bool Input_isOn(int32_t switchNumber)
{
    calllog::record("Input_isOn", {std::to_string(switchNumber)});
    return readSwitch(switchNumber);
}

bool Input_isOnNow(int32_t switchNumber)
{
    calllog::record("Input_isOnNow", {std::to_string(switchNumber)});
    return readSwitch(switchNumber);
}

bool Emoney_isOpenMainWindow()
{
    calllog::record("Emoney_isOpenMainWindow");
    std::lock_guard guard(controlLock());
    return controlState().emoneyWindowOpen;
}

bool Input_isOpenPewviewWindow()
{
    calllog::record("Input_isOpenPewviewWindow");
    std::lock_guard guard(controlLock());
    return controlState().pewviewWindowOpen;
}

bool waitPlatformUi(std::chrono::milliseconds timeout)
{
    calllog::record("waitPlatformUi", {std::to_string(timeout.count())});
    std::unique_lock guard(controlLock());
    return platformUiChanged().wait_for(guard, timeout, [] { return controlState().platformUiReady; });
}

bool OpxSystemSetting_getAdvertizeSound(uint8_t& out)
{
    calllog::record("OpxSystemSetting_getAdvertizeSound");
    return readFlag(config().advertizeSound, out);
}

bool OpxSystemSetting_getFixedTitle(uint8_t& out)
{
    calllog::record("OpxSystemSetting_getFixedTitle");
    return readFlag(config().fixedTitle, out);
}

bool OpxSystemSetting_getTimeToClosingTime(int32_t& seconds)
{
    calllog::record("OpxSystemSetting_getTimeToClosingTime");
    const std::optional<int32_t> closing = config().closingTime;
    std::lock_guard guard(controlLock());
    if (controlState().secondsToClosing)
        seconds = *controlState().secondsToClosing;
    else
        seconds = closing ? secondsToClosing(*closing) : -1;
    return true;
}

int32_t TrevixAuth_getLocationId()
{
    calllog::record("TrevixAuth_getLocationId");
    const int32_t configured = config().locationId;
    std::lock_guard guard(controlLock());
    return controlState().locationId.value_or(configured);
}

const char16_t* TrevixAuth_getTarvoGsServerName()
{
    calllog::record("TrevixAuth_getTarvoGsServerName");
    std::lock_guard guard(stateLock());
    const char16_t* configured = loadedState().serverHost.c_str();
    std::lock_guard controlGuard(controlLock());
    const std::optional<std::u16string>& host = controlState().serverHost;
    return host ? host->c_str() : configured;
}

}
