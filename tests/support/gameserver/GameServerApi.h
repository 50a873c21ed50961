#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>

#include <rapidjson/document.h>

#include "tests/support/gameserver/ProtocolCheck.h"
#include "tests/support/gameserver/TestGameServer.h"

namespace qx::test::gameserver {

// The answer of an operation: the HTTP status (400 when the JSON does not
// parse), the reply frame's status and JSON, and what was wrong with the
// request.
struct ApiReply {
    uint32_t httpStatus = 200;
    uint16_t status = 0;
    std::string json;
    std::string error;
};

// The five operations over the users and rankings they keep. Not locked:
// the server calls it under its own lock.
class GameServerApi {
public:
    GameServerApi(std::string gameId, std::string serial);

    // Runs the operation of path on the decoded request.
    ApiReply handle(const std::string& path, const RequestContext& request);

    void setUser(uint32_t userId, const GameServerUser& user);
    std::optional<GameServerUser> user(uint32_t userId) const;
    void setOnline(uint32_t userId, bool online);
    void setRanking(uint32_t rankingId, const std::string& recordsJson);
    std::string ranking(uint32_t rankingId) const;

private:
    struct UserRecord {
        std::string name;
        rapidjson::Document saveData{rapidjson::kObjectType};
        bool online = false;
        std::string seqId;
        std::string token;
    };

    // The envelope of an operation on a user, and its "user_id"; the fault, or empty.
    std::string userEnvelope(const rapidjson::Document& root, const RequestContext& request,
        std::initializer_list<RootMember> members, uint32_t& userId) const;
    ApiReply load(const rapidjson::Document& root, const RequestContext& request);
    ApiReply save(const rapidjson::Document& root, const RequestContext& request);
    ApiReply heartbeat(const rapidjson::Document& root, const RequestContext& request);
    ApiReply rankingList(const rapidjson::Document& root, const RequestContext& request);
    ApiReply alive(const rapidjson::Document& root, const RequestContext& request);

    void insertRankings(const rapidjson::Value& records);
    static std::string sessionReply(const UserRecord& user);

    ProtocolCheck m_check;
    std::map<uint32_t, UserRecord> m_users;
    std::map<uint32_t, rapidjson::Document> m_rankings;
};

}
