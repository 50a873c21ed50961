#include "tests/support/gameserver/ProtocolCheck.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

namespace qx::test::gameserver {

namespace {

const char* const kClientMembers[] = {"serial", "game_id", "game_ver", "location_id", "create_time"};

bool isDigits(const rapidjson::Value& value, size_t size)
{
    if (!value.IsString() || value.GetStringLength() != size)
        return false;
    const char* text = value.GetString();
    return std::all_of(text, text + size, [](char c) { return c >= '0' && c <= '9'; });
}

}

ProtocolCheck::ProtocolCheck(std::string gameId, std::string serial)
    : m_gameId(std::move(gameId)), m_serial(std::move(serial))
{
}

std::string ProtocolCheck::check(const rapidjson::Value& root, const RequestContext& request,
    std::initializer_list<RootMember> members, bool withControl) const
{
    if (request.frame.gameId != m_gameId)
        return "frame game id \"" + request.frame.gameId + "\" is not \"" + m_gameId + "\"";
    if (request.frame.major >= 100 || request.frame.minor >= 100)
        return "frame version " + std::to_string(request.frame.major) + "." + std::to_string(request.frame.minor)
            + " is out of range";
    const std::string agent = "TarvoGS/" + m_gameId + "/" + m_serial;
    if (request.userAgent != agent)
        return "User-Agent \"" + request.userAgent + "\" is not \"" + agent + "\"";
    if (request.contentType != "application/octet-stream")
        return "Content-Type \"" + request.contentType + "\" is not \"application/octet-stream\"";
    if (!root.IsObject())
        return "root is not an object";

    std::vector<RootMember> expected(members);
    expected.push_back({"client", true});
    if (withControl)
        expected.push_back({"control", true});
    size_t next = 0;
    for (auto it = root.MemberBegin(); it != root.MemberEnd(); ++it) {
        const std::string name = it->name.GetString();
        size_t found = next;
        while (found < expected.size() && name != expected[found].name)
            ++found;
        if (found == expected.size())
            return "root member \"" + name + "\" is unexpected or out of order";
        for (size_t skipped = next; skipped < found; ++skipped) {
            if (expected[skipped].required)
                return std::string("root member \"") + expected[skipped].name + "\" is missing or comes after \""
                    + name + "\"";
        }
        next = found + 1;
    }
    for (size_t i = next; i < expected.size(); ++i) {
        if (expected[i].required)
            return std::string("root member \"") + expected[i].name + "\" is missing";
    }
    if (withControl && !root["control"].IsObject())
        return "\"control\" is not an object";
    return checkClient(root["client"], request.frame);
}

std::string ProtocolCheck::checkClient(const rapidjson::Value& client, const RequestFrame& frame) const
{
    if (!client.IsObject())
        return "\"client\" is not an object";
    size_t index = 0;
    for (auto it = client.MemberBegin(); it != client.MemberEnd(); ++it, ++index) {
        const std::string_view name(it->name.GetString(), it->name.GetStringLength());
        if (index >= std::size(kClientMembers) || name != kClientMembers[index])
            return std::string("\"client\" member \"") + it->name.GetString() + "\" is unexpected or out of order";
    }
    if (index != std::size(kClientMembers))
        return std::string("\"client\" member \"") + kClientMembers[index] + "\" is missing";
    char version[16];
    std::snprintf(version, sizeof(version), "%d.%02d", frame.major, frame.minor);
    if (!client["serial"].IsString() || client["serial"].GetString() != m_serial)
        return "\"client\" serial is not \"" + m_serial + "\"";
    if (!client["game_id"].IsString() || client["game_id"].GetString() != m_gameId)
        return "\"client\" game_id is not \"" + m_gameId + "\"";
    if (!client["game_ver"].IsString() || client["game_ver"].GetString() != std::string(version))
        return std::string("\"client\" game_ver is not \"") + version + "\"";
    if (!client["location_id"].IsUint() || client["location_id"].GetUint() > 65535)
        return "\"client\" location_id is not an unsigned 16-bit number";
    if (!isDigits(client["create_time"], 14))
        return "\"client\" create_time is not 14 digits";
    return {};
}

}
