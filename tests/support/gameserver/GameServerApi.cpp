/*
 * Answers the decoded requests of the test game server from users and rankings kept in memory.
 * handle parses the JSON and picks a handler by path, and each handler checks the request's form
 * before it touches stored state, so a rejected request changes nothing. A load with start_game 1
 * opens a session and hands out a sequence id, heartbeats and saves may present it, and a save
 * with end_game 1 ends the session. The token is a second credential for saves that outlives
 * sessions. Tests prepare and inspect the same state through the setters and getters at the end.
 */
#include "tests/support/gameserver/GameServerApi.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <string_view>

#include <openssl/rand.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "tests/support/gameserver/JsonText.h"

namespace qx::test::gameserver {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// The error text in rankingList spells this limit out, so change both together.
constexpr uint32_t kMaxRankingsAsked = 10;

// Null covers both a missing member and a value that is not an object, so callers can look inside
// unchecked values and test only the result.
const rapidjson::Value* member(const rapidjson::Value& object, const char* name)
{
    if (!object.IsObject())
        return nullptr;
    const auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// True when object has exactly these members, in this order.
bool hasMembers(const rapidjson::Value& object, std::initializer_list<const char*> names)
{
    // The count is compared first, so the iterator below cannot run past the end. An empty list of
    // names matches only {}.
    if (!object.IsObject() || object.MemberCount() != names.size())
        return false;
    auto it = object.MemberBegin();
    for (const char* name : names) {
        if (std::string_view(it->name.GetString(), it->name.GetStringLength()) != name)
            return false;
        ++it;
    }
    return true;
}

// Accepts the integers 0 and 1 only. The booleans true and false fail, as does null, so a missing
// member needs no test of its own.
bool isFlag(const rapidjson::Value* value)
{
    return value && value->IsInt() && (value->GetInt() == 0 || value->GetInt() == 1);
}

// Eight random bytes become 16 lowercase hex digits, high half first: 0xA7 gives "a7".
std::string randomHex()
{
    uint8_t bytes[8];
    RAND_bytes(bytes, sizeof(bytes));
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

double scoreOf(const rapidjson::Value& record)
{
    const rapidjson::Value* score = member(record, "score");
    // A record with no numeric score counts as infinite, which places it at the end of an
    // ascending table.
    return score && score->IsNumber() ? score->GetDouble() : std::numeric_limits<double>::infinity();
}

// Writes one member, so the caller must have an object open and close it afterwards.
void writeControl(Writer& writer, bool online, const std::string& seqId, const std::string& token)
{
    writer.Key("control");
    writer.StartObject();
    writer.Key("online");
    writer.Bool(online);
    writer.Key("seq_id");
    writer.String(seqId.c_str(), rapidjson::SizeType(seqId.size()));
    writer.Key("token");
    writer.String(token.c_str(), rapidjson::SizeType(token.size()));
    writer.EndObject();
}

// For requests of the wrong form. The reply is still a 200; the failure is in the second field,
// and the error text goes along separately from the "{}" body.
ApiReply protocolError(std::string error)
{
    return {200, TestGameServer::kStatusProtocolError, "{}", std::move(error)};
}

// For well-formed requests that do not fit the stored state, such as an unknown user or a wrong
// sequence id.
ApiReply refused(std::string error)
{
    return {200, TestGameServer::kStatusRefused, "{}", std::move(error)};
}

}

GameServerApi::GameServerApi(std::string gameId, std::string serial) : m_check(std::move(gameId), std::move(serial)) {}

ApiReply GameServerApi::handle(const std::string& path, const RequestContext& request)
{
    rapidjson::Document root;
    std::string error;
    // Text that is not JSON is the one case answered with 400 instead of a 200 with a status.
    if (!JsonText::parse(request.frame.json, root, error))
        return {400, 0, {}, error};
    if (path == "/api/user/load")
        return load(root, request);
    if (path == "/api/user/save")
        return save(root, request);
    if (path == "/api/user/heartbeat")
        return heartbeat(root, request);
    if (path == "/api/ranking/list")
        return rankingList(root, request);
    // Any path not named above ends up here.
    return alive(root, request);
}

// Shared first step of the handlers that concern one user. Returns an empty string on success and
// the reason otherwise; userId is set only on success.
std::string GameServerApi::userEnvelope(const rapidjson::Document& root, const RequestContext& request,
    std::initializer_list<RootMember> members, uint32_t& userId) const
{
    const std::string error = m_check.check(root, request, members, true);
    if (!error.empty())
        return error;
    const rapidjson::Value* id = member(root["user"], "user_id");
    if (!id || !id->IsUint())
        return "\"user\" has no unsigned \"user_id\"";
    userId = id->GetUint();
    return {};
}

// Returns the user's name, save data and session. An id not seen before gets a new record instead
// of a refusal, so a first load is how a client creates its user.
ApiReply GameServerApi::load(const rapidjson::Document& root, const RequestContext& request)
{
    uint32_t id = 0;
    const std::string error = userEnvelope(root, request, {{"user", true}}, id);
    if (!error.empty())
        return protocolError(error);
    const rapidjson::Value* keys = nullptr;
    if (const rapidjson::Value* saveData = member(root["user"], "savedata")) {
        keys = member(*saveData, "keys");
        // hasMembers is tested first, so keys is not dereferenced when the lookup above returned
        // null.
        if (!hasMembers(*saveData, {"keys"}) || !keys->IsArray())
            return protocolError("\"savedata\" of a load is not {\"keys\":[...]}");
        for (const rapidjson::Value& key : keys->GetArray()) {
            if (!key.IsString())
                return protocolError("a save-data key is not a string");
        }
    }
    const rapidjson::Value& control = root["control"];
    if (!hasMembers(control, {"start_game"}) || !isFlag(member(control, "start_game")))
        return protocolError("load \"control\" is not {\"start_game\":0|1}");

    // Creates the record when the id is new. This comes after the last check, so a malformed load
    // leaves no user behind.
    UserRecord& user = m_users[id];
    // Made once and then kept, so later loads return the same token.
    if (user.token.empty())
        user.token = randomHex();
    // Read before the session starts: the reply tells whether the user was already online, not
    // that this load has just put them there.
    const bool wasOnline = user.online;
    const bool startGame = control["start_game"].GetInt() == 1;
    if (startGame) {
        // A new id on each start replaces the previous one, so a client still holding the old id
        // is refused from then on.
        user.seqId = randomHex();
        user.online = true;
    }

    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("user");
    writer.StartObject();
    writer.Key("user_id");
    writer.Uint(id);
    writer.Key("name");
    writer.String(user.name.c_str(), rapidjson::SizeType(user.name.size()));
    writer.Key("savedata");
    writer.StartObject();
    const rapidjson::Value& stored = user.saveData;
    // With a list of keys, only those are returned, in the order asked, and unknown ones are left
    // out rather than reported. Without a list, all the save data is returned.
    if (keys) {
        for (const rapidjson::Value& key : keys->GetArray()) {
            const auto found = stored.FindMember(key);
            if (found == stored.MemberEnd())
                continue;
            writer.Key(key.GetString(), key.GetStringLength());
            found->value.Accept(writer);
        }
    } else {
        for (const auto& entry : stored.GetObject()) {
            writer.Key(entry.name.GetString(), entry.name.GetStringLength());
            entry.value.Accept(writer);
        }
    }
    writer.EndObject();
    writer.EndObject();
    // The sequence id is sent only to the load that started the game; any other load gets an empty
    // string.
    writeControl(writer, wasOnline, startGame ? user.seqId : std::string(), user.token);
    writer.EndObject();
    return {200, 0, std::string(buffer.GetString(), buffer.GetSize()), {}};
}

// Stores a new name, save data and ranking records, each optional. It runs in three stages: check
// the form, check the credential, then write. Keep that order, so that a refused save is not half
// applied.
ApiReply GameServerApi::save(const rapidjson::Document& root, const RequestContext& request)
{
    uint32_t id = 0;
    const std::string error = userEnvelope(root, request, {{"user", true}, {"rankings", false}}, id);
    if (!error.empty())
        return protocolError(error);
    const rapidjson::Value* name = member(root["user"], "name");
    if (name && !name->IsString())
        return protocolError("\"name\" is not a string");
    const rapidjson::Value* saveData = member(root["user"], "savedata");
    if (saveData && !saveData->IsObject())
        return protocolError("\"savedata\" is not an object");
    // The records are checked in full here because insertRankings reads ranking_id without testing
    // it.
    const rapidjson::Value* rankings = member(root, "rankings");
    if (rankings) {
        if (!rankings->IsArray())
            return protocolError("\"rankings\" is not an array");
        for (const rapidjson::Value& entry : rankings->GetArray()) {
            const rapidjson::Value* rankingId = member(entry, "ranking_id");
            const rapidjson::Value* score = member(entry, "score");
            if (!rankingId || !rankingId->IsUint() || !score || !score->IsNumber())
                return protocolError("a ranking record lacks a numeric \"ranking_id\" or \"score\"");
        }
    }
    const rapidjson::Value& control = root["control"];
    // hasMembers comes first in each condition because rapidjson's operator[] requires the member
    // to exist. The two forms have different members, so at most one can match.
    const bool bySequence = hasMembers(control, {"seq_id", "end_game"}) && control["seq_id"].IsString()
        && isFlag(member(control, "end_game"));
    const bool byToken = hasMembers(control, {"token"}) && control["token"].IsString();
    if (!bySequence && !byToken)
        return protocolError("save \"control\" is neither {\"seq_id\",\"end_game\"} nor {\"token\"}");

    // Uses find instead of operator[], so a save for an unknown id does not create the user.
    const auto found = m_users.find(id);
    if (found == m_users.end())
        return refused("unknown user");
    UserRecord& user = found->second;
    const std::string given = bySequence ? control["seq_id"].GetString() : control["token"].GetString();
    const std::string& expected = bySequence ? user.seqId : user.token;
    // An empty credential is refused even when the stored one is empty too. Otherwise an empty
    // seq_id would match a user whose session has ended.
    if (given.empty() || given != expected)
        return refused(bySequence ? "sequence id does not match" : "token does not match");

    if (name)
        user.name = name->GetString();
    if (saveData) {
        // Values are copied with the record's own allocator, because the request document is gone
        // once handle returns.
        rapidjson::Document::AllocatorType& allocator = user.saveData.GetAllocator();
        for (const auto& entry : saveData->GetObject()) {
            // Merges at the top level: with {"a":1,"b":2} stored, saving {"b":3} gives
            // {"a":1,"b":3}. A value that is itself an object is replaced whole.
            if (user.saveData.HasMember(entry.name))
                user.saveData[entry.name].CopyFrom(entry.value, allocator);
            else
                user.saveData.AddMember(rapidjson::Value(entry.name, allocator),
                    rapidjson::Value(entry.value, allocator), allocator);
        }
    }
    if (rankings)
        insertRankings(*rankings);
    // Done after the data is stored, so the closing save still counts. The reply below then shows
    // the user offline with an empty sequence id.
    if (bySequence && control["end_game"].GetInt() == 1) {
        user.online = false;
        user.seqId.clear();
    }
    return {200, 0, sessionReply(user), {}};
}

// Confirms a session without changing anything. An empty control needs only a known user; a
// sequence id, when given, must match the running session.
ApiReply GameServerApi::heartbeat(const rapidjson::Document& root, const RequestContext& request)
{
    uint32_t id = 0;
    const std::string error = userEnvelope(root, request, {{"user", true}}, id);
    if (!error.empty())
        return protocolError(error);
    const rapidjson::Value& control = root["control"];
    const bool withSequence = hasMembers(control, {"seq_id"}) && control["seq_id"].IsString();
    if (!withSequence && !hasMembers(control, {}))
        return protocolError("heartbeat \"control\" is neither {} nor {\"seq_id\"}");
    const auto found = m_users.find(id);
    if (found == m_users.end())
        return refused("unknown user");
    if (withSequence && (found->second.seqId.empty() || control["seq_id"].GetString() != found->second.seqId))
        return refused("sequence id does not match");
    return {200, 0, sessionReply(found->second), {}};
}

// Returns the first records of each ranking asked for, in the order of the request.
ApiReply GameServerApi::rankingList(const rapidjson::Document& root, const RequestContext& request)
{
    const std::string error = m_check.check(root, request, {{"rankings", true}}, false);
    if (!error.empty())
        return protocolError(error);
    const rapidjson::Value& asked = root["rankings"];
    if (!asked.IsArray() || asked.Empty() || asked.Size() > kMaxRankingsAsked)
        return protocolError("\"rankings\" is not an array of 1 to 10 entries");
    // The entries are checked before any output is written, so the loop below can read their
    // members directly.
    for (const rapidjson::Value& entry : asked.GetArray()) {
        if (!hasMembers(entry, {"ranking_id", "type", "count"}) || !entry["ranking_id"].IsUint()
            || !entry["type"].IsInt() || !entry["count"].IsUint())
            return protocolError("a ranking entry is not {\"ranking_id\",\"type\",\"count\"}");
    }

    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("rankings");
    writer.StartArray();
    for (const rapidjson::Value& entry : asked.GetArray()) {
        const uint32_t rankingId = entry["ranking_id"].GetUint();
        writer.StartObject();
        writer.Key("ranking_id");
        writer.Uint(rankingId);
        writer.Key("records");
        writer.StartArray();
        // A ranking nobody has stored yet is answered with an empty records array, not an error.
        const auto found = m_rankings.find(rankingId);
        if (found != m_rankings.end()) {
            // Asking for 50 of a table with 3 records writes 3.
            const uint32_t count = std::min<uint32_t>(entry["count"].GetUint(), found->second.Size());
            for (uint32_t i = 0; i < count; ++i)
                found->second[i].Accept(writer);
        }
        writer.EndArray();
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return {200, 0, std::string(buffer.GetString(), buffer.GetSize()), {}};
}

ApiReply GameServerApi::alive(const rapidjson::Document& root, const RequestContext& request)
{
    const std::string error = m_check.check(root, request, {}, false);
    if (!error.empty())
        return protocolError(error);
    // The JSON text is empty here, not the "{}" that errors carry.
    return {200, 0, {}, {}};
}

// Replaces the whole record, or creates it. Save data that does not parse to an object becomes {},
// since the handlers look up and add members in it.
void GameServerApi::setUser(uint32_t userId, const GameServerUser& user)
{
    UserRecord& target = m_users[userId];
    target.name = user.name;
    std::string error;
    if (!JsonText::parse(user.saveData, target.saveData, error) || !target.saveData.IsObject())
        target.saveData.SetObject();
    target.online = user.online;
    target.seqId = user.seqId;
    target.token = user.token;
}

// Returns a copy, so later requests do not alter what a test already holds.
std::optional<GameServerUser> GameServerApi::user(uint32_t userId) const
{
    const auto found = m_users.find(userId);
    if (found == m_users.end())
        return std::nullopt;
    const UserRecord& user = found->second;
    return GameServerUser{user.name, JsonText::write(user.saveData), user.online, user.seqId, user.token};
}

void GameServerApi::setOnline(uint32_t userId, bool online)
{
    // Creates an otherwise empty record for a new id. The sequence id is left alone, so this can
    // set up a user who is online with no session.
    m_users[userId].online = online;
}

// The records keep the order given. Pass them ascending by score, because insertRankings relies on
// that order. Anything that is not an array gives an empty table.
void GameServerApi::setRanking(uint32_t rankingId, const std::string& recordsJson)
{
    rapidjson::Document& records = m_rankings[rankingId];
    std::string error;
    if (!JsonText::parse(recordsJson, records, error) || !records.IsArray())
        records.SetArray();
}

std::string GameServerApi::ranking(uint32_t rankingId) const
{
    const auto found = m_rankings.find(rankingId);
    return found == m_rankings.end() ? "[]" : JsonText::write(found->second);
}

void GameServerApi::insertRankings(const rapidjson::Value& records)
{
    for (const rapidjson::Value& entry : records.GetArray()) {
        rapidjson::Document& table = m_rankings[entry["ranking_id"].GetUint()];
        // A table just created by the lookup is a JSON null and must become an array before
        // PushBack.
        if (!table.IsArray())
            table.SetArray();
        table.PushBack(rapidjson::Value(entry, table.GetAllocator()), table.GetAllocator());
        // Ascending by score, after the records of an equal score.
        for (rapidjson::SizeType i = table.Size() - 1; i > 0 && scoreOf(table[i - 1]) > scoreOf(table[i]); --i)
            table[i - 1].Swap(table[i]);
    }
}

// The common reply of save and heartbeat. Callers must update the user first, as it reports the
// state at the time of the call.
std::string GameServerApi::sessionReply(const UserRecord& user)
{
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writeControl(writer, user.online, user.seqId, user.token);
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

}
