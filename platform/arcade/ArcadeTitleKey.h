#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qx::arcadelib {

// The game-server client's 32-byte secrets, deployment settings kept as
// "<name> = <64 hex digits>" in the owner-only "gameserver.keys" beside
// "arcade.ini": the title key and the key mask. They are never printed or
// logged; every copy is wiped when dropped.
class ArcadeTitleKey {
public:
    static constexpr const char* kFileName = "gameserver.keys";
    static constexpr const char* kTitleKey = "titleKey";
    static constexpr const char* kKeyMask = "keyMask";
    static constexpr size_t kKeyBytes = 32;

    // The key `name` of the settings text in `key`; false, with `key` empty,
    // for a missing key or anything but 64 hex digits.
    static bool parse(std::string_view text, std::string_view name, std::vector<uint8_t>& key);
    // The key `name` of the file; false, with `key` empty, for a missing
    // file, one that group or others may read, or a refused key.
    static bool loadFile(const std::string& path, std::string_view name, std::vector<uint8_t>& key);
    // Zeros every byte, then empties it.
    static void wipe(std::vector<uint8_t>& key);
    static void wipe(std::string& text);
};

}
