#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qx::arcadelib {

// The simulator's settings: "key = value" lines, one a line; '#' or ';'
// starts a comment line, blanks around keys and values are dropped, a
// later line wins over an earlier one with the same key. Keys are
// case-sensitive.
class ArcadeSettings {
public:
    static constexpr const char* kFileName = "arcade.ini";

    void parse(std::string_view text);
    // False when the file cannot be read; the settings are then unchanged.
    bool loadFile(const std::string& path);

    bool has(std::string_view key) const;
    std::string get(std::string_view key, std::string_view fallback = {}) const;
    // The 1-based line the key's value came from; 0 when it was set by code
    // or is missing.
    int32_t line(std::string_view key) const;
    std::vector<std::string> keys() const;
    void set(std::string_view key, std::string_view value);
    // Zeros every value, then forgets them all: for files that hold secrets.
    void wipe();

private:
    struct Entry {
        std::string value;
        int32_t line = 0;
    };

    void put(std::string_view key, std::string_view value, int32_t line);

    std::map<std::string, Entry, std::less<>> m_values;
};

}
