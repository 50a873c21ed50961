#include "platform/arcade/ArcadeConfig.h"

#include <charconv>
#include <limits>
#include <string_view>

namespace qx::arcadelib {

namespace {

bool readInt(std::string_view text, int64_t low, int64_t high, int64_t& out)
{
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return false;
    out = value;
    return true;
}

template <typename T>
bool readIntInto(std::string_view text, int64_t low, int64_t high, T& out)
{
    int64_t value = 0;
    if (!readInt(text, low, high, value))
        return false;
    out = static_cast<T>(value);
    return true;
}

template <typename T>
bool readFlag(std::string_view text, T& out)
{
    if (text != "0" && text != "1")
        return false;
    out = static_cast<uint8_t>(text == "1" ? 1 : 0);
    return true;
}

// "HH:MM", 24-hour.
bool readTimeOfDay(std::string_view text, int32_t& minutes)
{
    const auto colon = text.find(':');
    int64_t hour = 0;
    int64_t minute = 0;
    if (colon != 2 || text.size() != 5 || !readInt(text.substr(0, 2), 0, 23, hour) || !readInt(text.substr(3), 0, 59, minute))
        return false;
    minutes = static_cast<int32_t>(hour * 60 + minute);
    return true;
}

constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

struct Key {
    const char* name;
    // False when the value is refused; the config is then unchanged.
    bool (*read)(std::string_view value, ArcadeConfig& config);
};

const Key kKeys[] = {
    // Read by the library itself: any text is a path.
    {"appRoot", [](std::string_view, ArcadeConfig&) { return true; }},
    {"dataRoot", [](std::string_view v, ArcadeConfig& c) {
         c.dataRoot = v;
         return true;
     }},
    {"freePlay", [](std::string_view v, ArcadeConfig& c) { return readFlag(v, c.freePlay); }},
    {"credits", [](std::string_view v, ArcadeConfig& c) { return readIntInto(v, 0, kInt32Max, c.credits); }},
    {"advertizeSound", [](std::string_view v, ArcadeConfig& c) { return readFlag(v, c.advertizeSound); }},
    {"fixedTitle", [](std::string_view v, ArcadeConfig& c) { return readFlag(v, c.fixedTitle); }},
    {"gameServerHost", [](std::string_view v, ArcadeConfig& c) {
         if (v.find_first_of(" \t/") != std::string_view::npos)
             return false;
         c.gameServerHost = v;
         return true;
     }},
    {"gameServerPort", [](std::string_view v, ArcadeConfig& c) { return readIntInto(v, 1, 65535, c.gameServerPort); }},
    {"cabinetSerial", [](std::string_view v, ArcadeConfig& c) {
         if (v.size() != ArcadeConfig::kSerialLength)
             return false;
         c.cabinetSerial = v;
         return true;
     }},
    // -1 is the platform's "no location".
    {"locationId", [](std::string_view v, ArcadeConfig& c) { return readIntInto(v, -1, 65535, c.locationId); }},
    {"closingTime", [](std::string_view v, ArcadeConfig& c) {
         int32_t minutes = 0;
         if (v.empty()) {
             c.closingTime.reset();
             return true;
         }
         if (!readTimeOfDay(v, minutes))
             return false;
         c.closingTime = minutes;
         return true;
     }},
    {"startMode", [](std::string_view v, ArcadeConfig& c) { return readIntInto(v, 0, kInt32Max, c.startMode); }},
    {"platformUiTimeout", [](std::string_view v, ArcadeConfig& c) {
         return readIntInto(v, 0, 24 * 3600, c.platformUiTimeoutSeconds);
     }},
};

const Key* findKey(std::string_view name)
{
    for (const Key& key : kKeys) {
        if (name == key.name)
            return &key;
    }
    return nullptr;
}

std::string where(const ArcadeSettings& settings, const std::string& key)
{
    return std::string(ArcadeSettings::kFileName) + ":" + std::to_string(settings.line(key)) + ": ";
}

}

ArcadeConfig ArcadeConfig::read(const ArcadeSettings& settings, bool fileFound, std::vector<std::string>& warnings)
{
    ArcadeConfig config;
    config.freePlay = !fileFound;
    for (const std::string& name : settings.keys()) {
        const Key* key = findKey(name);
        if (!key)
            warnings.push_back(where(settings, name) + "unknown key \"" + name + "\"");
        else if (!key->read(settings.get(name), config))
            warnings.push_back(where(settings, name) + "bad value of \"" + name + "\", the default is kept");
    }
    return config;
}

}
