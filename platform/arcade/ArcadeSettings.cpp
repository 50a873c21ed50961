#include "platform/arcade/ArcadeSettings.h"

#include <fstream>
#include <sstream>

namespace qx::arcadelib {

namespace {

std::string_view trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}

void ArcadeSettings::parse(std::string_view text)
{
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view {} : text.substr(end + 1);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = trim(line.substr(0, equals));
        if (!key.empty())
            set(key, trim(line.substr(equals + 1)));
    }
}

bool ArcadeSettings::loadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    parse(text.str());
    return true;
}

bool ArcadeSettings::has(std::string_view key) const
{
    return m_values.find(key) != m_values.end();
}

std::string ArcadeSettings::get(std::string_view key, std::string_view fallback) const
{
    const auto it = m_values.find(key);
    return it == m_values.end() ? std::string(fallback) : it->second;
}

void ArcadeSettings::set(std::string_view key, std::string_view value)
{
    m_values.insert_or_assign(std::string(key), std::string(value));
}

}
