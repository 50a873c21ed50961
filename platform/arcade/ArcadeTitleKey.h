#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qx::arcadelib {

// The game-server client's 32-byte title key, a deployment secret kept as
// "titleKey = <64 hex digits>" in the owner-only "gameserver.keys" beside
// "arcade.ini". It is never logged; every copy is wiped when dropped.
class ArcadeTitleKey {
public:
    static constexpr const char* kFileName = "gameserver.keys";
    static constexpr size_t kKeyBytes = 32;

    // The key of the settings text in `key`; false, with `key` empty, for
    // a missing key or anything but 64 hex digits.
    static bool parse(std::string_view text, std::vector<uint8_t>& key);
    // The key of the file; false, with `key` empty, for a missing file, one
    // that group or others may read, or a refused key.
    static bool loadFile(const std::string& path, std::vector<uint8_t>& key);
    // Zeros every byte, then empties it.
    static void wipe(std::vector<uint8_t>& key);
    static void wipe(std::string& text);
};

}
