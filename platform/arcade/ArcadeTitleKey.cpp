#include "platform/arcade/ArcadeTitleKey.h"

#include "platform/arcade/ArcadeSettings.h"

#include <fstream>
#include <iterator>
#include <string.h>
#include <sys/stat.h>

namespace qx::arcadelib {

namespace {

int32_t hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}

bool ArcadeTitleKey::parse(std::string_view text, std::string_view name, std::vector<uint8_t>& key)
{
    wipe(key);
    ArcadeSettings settings;
    settings.parse(text);
    std::string digits = settings.get(name);
    bool valid = digits.size() == kKeyBytes * 2;
    if (valid) {
        key.resize(kKeyBytes);
        for (size_t i = 0; i < kKeyBytes && valid; ++i) {
            const int32_t high = hexValue(digits[i * 2]);
            const int32_t low = hexValue(digits[i * 2 + 1]);
            valid = high >= 0 && low >= 0;
            key[i] = static_cast<uint8_t>(valid ? high * 16 + low : 0);
        }
    }
    wipe(digits);
    settings.wipe();
    if (!valid)
        wipe(key);
    return valid;
}

bool ArcadeTitleKey::loadFile(const std::string& path, std::string_view name, std::vector<uint8_t>& key)
{
    wipe(key);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const bool loaded = parse(text, name, key);
    wipe(text);
    return loaded;
}

void ArcadeTitleKey::wipe(std::vector<uint8_t>& key)
{
    if (!key.empty())
        ::explicit_bzero(key.data(), key.size());
    key.clear();
}

void ArcadeTitleKey::wipe(std::string& text)
{
    if (!text.empty())
        ::explicit_bzero(text.data(), text.size());
    text.clear();
}

}
