#include "tests/support/gameserver/GameServerKeysFile.h"

#include <fstream>
#include <iterator>

#include <openssl/crypto.h>
#include <sys/stat.h>

namespace qx::test::gameserver {

namespace {

std::string_view trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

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

bool decodeKey(std::string_view digits, std::array<uint8_t, 32>& key)
{
    if (digits.size() != key.size() * 2)
        return false;
    for (size_t i = 0; i < key.size(); ++i) {
        const int32_t high = hexValue(digits[i * 2]);
        const int32_t low = hexValue(digits[i * 2 + 1]);
        if (high < 0 || low < 0)
            return false;
        key[i] = uint8_t(high * 16 + low);
    }
    return true;
}

void wipe(std::string& text)
{
    OPENSSL_cleanse(text.data(), text.size());
    text.clear();
}

}

bool GameServerKeysFile::parse(std::string_view text, std::array<uint8_t, 32>& titleKey,
    std::array<uint8_t, 32>& keyMask, std::string& error)
{
    std::string_view title;
    std::string_view mask;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const size_t equals = line.find('=');
        if (line.empty() || line.front() == '#' || line.front() == ';' || equals == std::string_view::npos)
            continue;
        const std::string_view name = trim(line.substr(0, equals));
        if (name == "titleKey")
            title = trim(line.substr(equals + 1));
        else if (name == "keyMask")
            mask = trim(line.substr(equals + 1));
    }
    const bool titleValid = decodeKey(title, titleKey);
    const bool maskValid = decodeKey(mask, keyMask);
    if (!titleValid || !maskValid) {
        OPENSSL_cleanse(titleKey.data(), titleKey.size());
        OPENSSL_cleanse(keyMask.data(), keyMask.size());
        error = std::string(titleValid ? "keyMask" : "titleKey") + " is missing or not 64 hex digits";
        return false;
    }
    return true;
}

bool GameServerKeysFile::load(const std::string& path, std::array<uint8_t, 32>& titleKey,
    std::array<uint8_t, 32>& keyMask, std::string& error)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = path + " cannot be read";
        return false;
    }
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        error = path + " may be read by others than its owner";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail()) {
        wipe(text);
        error = path + " cannot be read";
        return false;
    }
    const bool parsed = parse(text, titleKey, keyMask, error);
    wipe(text);
    return parsed;
}

}
