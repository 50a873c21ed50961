#include "platform/arcade/ArcadeSettings.h"

#include <fstream>
#include <sstream>
#include <string.h>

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
    int32_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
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
            put(key, trim(line.substr(equals + 1)), lineNumber);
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
    return it == m_values.end() ? std::string(fallback) : it->second.value;
}

int32_t ArcadeSettings::line(std::string_view key) const
{
    const auto it = m_values.find(key);
    return it == m_values.end() ? 0 : it->second.line;
}

std::vector<std::string> ArcadeSettings::keys() const
{
    std::vector<std::string> out;
    out.reserve(m_values.size());
    for (const auto& entry : m_values)
        out.push_back(entry.first);
    return out;
}

void ArcadeSettings::set(std::string_view key, std::string_view value)
{
    put(key, value, 0);
}

void ArcadeSettings::wipe()
{
    for (auto& entry : m_values)
        ::explicit_bzero(entry.second.value.data(), entry.second.value.size());
    m_values.clear();
}

void ArcadeSettings::put(std::string_view key, std::string_view value, int32_t line)
{
    // A secret of an earlier line must not stay behind in freed memory.
    const auto it = m_values.find(key);
    if (it == m_values.end()) {
        m_values.emplace(std::string(key), Entry{std::string(value), line});
        return;
    }
    ::explicit_bzero(it->second.value.data(), it->second.value.size());
    it->second.value.assign(value);
    it->second.line = line;
}

}
