#pragma once

#include <map>
#include <string>
#include <string_view>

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
    void set(std::string_view key, std::string_view value);

private:
    std::map<std::string, std::string, std::less<>> m_values;
};

}
