// Outside bytes as the keys file and as "arcade.ini": a key that parses is
// always 32 bytes and a refused one leaves nothing behind; the settings'
// checked values stay in their ranges, whatever the lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/arcade/ArcadeConfig.h"
#include "platform/arcade/ArcadeSettings.h"
#include "platform/arcade/ArcadeTitleKey.h"

using namespace qx::arcadelib;

namespace {

void checkKey(std::string_view text, const char* name)
{
    std::vector<uint8_t> key;
    const bool parsed = ArcadeTitleKey::parse(text, name, key);
    if (parsed != (key.size() == ArcadeTitleKey::kKeyBytes) || (!parsed && !key.empty()))
        std::abort();
}

void checkConfig(const ArcadeSettings& settings)
{
    std::vector<std::string> warnings;
    const ArcadeConfig config = ArcadeConfig::read(settings, true, warnings);
    const bool inRange = config.credits >= 0 && config.gameServerPort >= 1 && config.locationId >= -1
        && config.locationId <= 65535 && config.cabinetSerial.size() == ArcadeConfig::kSerialLength
        && config.startMode >= 0 && config.platformUiTimeoutSeconds >= 0
        && (!config.closingTime || (*config.closingTime >= 0 && *config.closingTime < 24 * 60));
    if (!inRange || warnings.size() > settings.keys().size())
        std::abort();
    for (const std::string& warning : warnings) {
        if (warning.rfind(ArcadeSettings::kFileName, 0) != 0)
            std::abort();
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkKey(text, ArcadeTitleKey::kTitleKey);
    checkKey(text, ArcadeTitleKey::kKeyMask);
    ArcadeSettings settings;
    settings.parse(text);
    if (settings.has(""))
        std::abort();
    checkConfig(settings);
    return 0;
}
