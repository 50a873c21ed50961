#include "platform/arcade/ArcadeLibrary.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <mutex>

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
    std::u16string appRoot;
    int32_t credits = 0;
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

int32_t parseCount(const std::string& text)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return 0;
    return value;
}

void loadLocked(const std::string& folder)
{
    LibraryState& s = state();
    s.settings = ArcadeSettings();
    // An unknown folder (a current directory that was removed) must not
    // turn the engine paths of the application root into paths from "/".
    const std::string base = folder.empty() ? std::string(".") : withoutTrailingSeparator(folder);
    s.folder = base;
    s.settings.loadFile(base + "/" + ArcadeSettings::kFileName);
    std::string root = s.settings.get("appRoot");
    if (root.empty())
        root = base;
    else if (root[0] != '/')
        root = base + "/" + root;
    s.appRoot = sys::utf8ToUtf16(withoutTrailingSeparator(root));
    s.credits = parseCount(s.settings.get("credits"));
    s.loaded = true;
}

LibraryState& loadedState()
{
    if (!state().loaded)
        loadLocked(sys::currentDirectory());
    return state();
}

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

bool loadTitleKey(std::vector<uint8_t>& key)
{
    std::string folder;
    {
        std::lock_guard guard(stateLock());
        folder = loadedState().folder;
    }
    return ArcadeTitleKey::loadFile(folder + "/" + ArcadeTitleKey::kFileName, key);
}

const char16_t* System_getAppRootPath()
{
    std::lock_guard guard(stateLock());
    return loadedState().appRoot.c_str();
}

bool Input_isOn(int32_t)
{
    return false;
}

bool Input_isOnNow(int32_t switchNumber)
{
    if (switchNumber < 0 || switchNumber >= ControlState::kSwitches)
        return false;
    std::lock_guard guard(controlLock());
    return controlState().switches[static_cast<size_t>(switchNumber)];
}

bool Sequence_isPlaying()
{
    std::lock_guard guard(controlLock());
    return controlState().sequencePlaying;
}

namespace {

// A setting that must read "0" or "1".
bool readFlagSetting(std::string_view key, uint8_t& out)
{
    const std::string value = settings().get(key);
    if (value != "0" && value != "1")
        return false;
    out = value == "1" ? 1 : 0;
    return true;
}

}

bool OpxSystemSetting_getAdvertizeSound(uint8_t& out)
{
    return readFlagSetting("advertizeSound", out);
}

bool OpxSystemSetting_getFixedTitle(uint8_t& out)
{
    return readFlagSetting("fixedTitle", out);
}

bool Emoney_isOpenMainWindow()
{
    return false;
}

bool Input_isOpenPewviewWindow()
{
    return false;
}

bool Credit_isFreePlay()
{
    return settings().get("freePlay") == "1";
}

int32_t Credit_getCredit()
{
    std::lock_guard guard(stateLock());
    return loadedState().credits;
}

void Control_addCredit(int32_t count)
{
    std::lock_guard guard(stateLock());
    LibraryState& s = loadedState();
    const int64_t total = static_cast<int64_t>(s.credits) + count;
    s.credits = static_cast<int32_t>(std::clamp<int64_t>(total, 0, INT32_MAX));
}

}
