#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/arcade/ArcadeSettings.h"

namespace qx::arcadelib {

// The values of "arcade.ini" that the simulator answers from, each checked.
// A value that does not check out is refused with its line and leaves the
// default; a key the simulator does not know is warned about.
struct ArcadeConfig {
    // A cabinet without its settings file runs free play.
    bool freePlay = false;
    int32_t credits = 0;
    // Unset when missing or not 0 or 1.
    std::optional<uint8_t> advertizeSound;
    std::optional<uint8_t> fixedTitle;
    // Empty: the card service is offline.
    std::string gameServerHost;
    uint16_t gameServerPort = 80;
    std::string cabinetSerial = "00000000000";
    int32_t locationId = 0;
    // Minutes after midnight, local time; unset: no closing time.
    std::optional<int32_t> closingTime;
    int32_t startMode = 0;
    int32_t platformUiTimeoutSeconds = 10;
    // The game's data tree; empty: "fsroot/" in the current directory.
    std::string dataRoot;

    static constexpr size_t kSerialLength = 11;

    // The values of the settings read from the file (fileFound false: there
    // was none); one line in `warnings` for each refused value and each
    // unknown key.
    static ArcadeConfig read(const ArcadeSettings& settings, bool fileFound, std::vector<std::string>& warnings);
};

}
