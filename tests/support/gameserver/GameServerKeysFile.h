#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qx::test::gameserver {

// The owner-only "gameserver.keys": "key = value" lines ('#' or ';' starts
// a comment line, a later line wins) with `titleKey` and `keyMask`, 64 hex
// digits each. No key is ever put into an error text.
class GameServerKeysFile {
public:
    static constexpr const char* kFileName = "gameserver.keys";

    // False, with a reason in error, for a missing key or one that is not 64 hex digits.
    static bool parse(std::string_view text, std::array<uint8_t, 32>& titleKey, std::array<uint8_t, 32>& keyMask,
        std::string& error);
    // False also for a file that cannot be read or that group or others may read.
    static bool load(const std::string& path, std::array<uint8_t, 32>& titleKey, std::array<uint8_t, 32>& keyMask,
        std::string& error);
};

}
