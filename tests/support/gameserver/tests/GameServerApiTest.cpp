#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "tests/support/TempDir.h"
#include "tests/support/gameserver/tests/GameServerTestKit.h"

using namespace qx::test;
using namespace qx::test::gameserverkit;

namespace {

struct Reply {
    uint32_t http = 0;
    uint16_t status = 0;
    rapidjson::Document json;
};

Reply call(const TestGameServer& server, const std::string& path, const std::string& json)
{
    const Exchange answer = post(server.port(), path, json);
    Reply reply;
    reply.http = answer.status;
    const ReplyFrame frame = openReply(answer.body);
    reply.status = frame.status;
    reply.json.Parse(frame.json.c_str());
    return reply;
}

std::string loadBody(uint32_t userId, int32_t startGame, const std::string& keys = "")
{
    std::string user = "\"user\":{\"user_id\":" + std::to_string(userId);
    if (!keys.empty())
        user += ",\"savedata\":{\"keys\":[" + keys + "]}";
    return clientBody(user + "}", "{\"start_game\":" + std::to_string(startGame) + "}");
}

std::string saveBody(uint32_t userId, const std::string& saveData, const std::string& control,
    const std::string& rankings = "")
{
    std::string own = "\"user\":{\"user_id\":" + std::to_string(userId) + ",\"name\":\"Rin\",\"savedata\":" + saveData + "}";
    if (!rankings.empty())
        own += ",\"rankings\":" + rankings;
    return clientBody(own, control);
}

std::string sequenceControl(const std::string& seqId, int32_t endGame)
{
    return "{\"seq_id\":\"" + seqId + "\",\"end_game\":" + std::to_string(endGame) + "}";
}

// RapidJSON 1.1's operator== recurses without end under C++20's reversed
// candidates, so values are compared as text or as C++ values.
std::string textOf(const rapidjson::Value& value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

bool onlineOf(const Reply& reply)
{
    return reply.json["control"]["online"].GetBool();
}

}

// curl's own HTTP: the 100-continue it asks for comes before the answer.
TEST(GameServerApi, CurlGetsOneHundredContinueThenTheAnswer)
{
    TestGameServer server(testConfig());
    ASSERT_TRUE(server.start());
    TempDir dir;
    const std::string folder = dir.path().string();
    const std::vector<uint8_t> frame = requestFrame(clientBody("", ""));
    writeFile(folder + "/frame", std::string(frame.begin(), frame.end()));
    const std::string command = "curl -sS -v --noproxy '*' --max-time 20 -H 'Expect: 100-continue' -H "
                                "'Content-Type: application/octet-stream' -A '"
        + std::string(kUserAgent) + "' --data-binary @" + folder + "/frame -o " + folder + "/reply http://127.0.0.1:"
        + std::to_string(server.port()) + "/api/server/alive 2> " + folder + "/trace";
    ASSERT_EQ(runCommand(command), 0);
    const std::string trace = readFile(folder + "/trace");
    const size_t interim = trace.find("< HTTP/1.1 100 Continue");
    const size_t final = trace.find("< HTTP/1.1 200 OK");
    ASSERT_NE(interim, std::string::npos) << trace;
    ASSERT_NE(final, std::string::npos) << trace;
    EXPECT_LT(interim, final);
    const std::string reply = readFile(folder + "/reply");
    ASSERT_EQ(reply.size(), 16u);
    EXPECT_EQ(reply.substr(0, 4), std::string("\x01\x01\x00\x00", 4));
    const std::vector<GameServerRequest> log = server.requests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].error, "");
    bool expected = false;
    for (const auto& [name, value] : log[0].headers)
        expected = expected || (name == "Expect" && value == "100-continue");
    EXPECT_TRUE(expected);
}

TEST(GameServerApi, SavesMergeAndTheSessionSetsTheOnlineFlag)
{
    TestGameServer server(testConfig());
    ASSERT_TRUE(server.start());
    server.setUser(7, {"Rin", R"({"a":1,"b":2})", false, {}, {}});

    Reply start = call(server, "/api/user/load", loadBody(7, 1));
    ASSERT_EQ(start.status, 0);
    EXPECT_FALSE(onlineOf(start));
    const std::string seqId = start.json["control"]["seq_id"].GetString();
    const std::string token = start.json["control"]["token"].GetString();
    EXPECT_FALSE(seqId.empty());
    EXPECT_EQ(server.user(7)->seqId, seqId);

    // A save merges into the stored save data; a game started without an end stays online.
    EXPECT_EQ(call(server, "/api/user/save", saveBody(7, R"({"b":3,"c":{"d":4}})", sequenceControl(seqId, 0))).status, 0);
    Reply again = call(server, "/api/user/load", loadBody(7, 0, R"("a","b","c")"));
    EXPECT_TRUE(onlineOf(again));
    EXPECT_STREQ(again.json["control"]["seq_id"].GetString(), "");
    EXPECT_EQ(again.json["control"]["token"].GetString(), token);
    EXPECT_EQ(textOf(again.json["user"]["savedata"]), R"({"a":1,"b":3,"c":{"d":4}})");

    // The end of the game ends the session: offline, and its sequence id is spent.
    EXPECT_EQ(call(server, "/api/user/save", saveBody(7, "{}", sequenceControl(seqId, 1))).status, 0);
    EXPECT_FALSE(onlineOf(call(server, "/api/user/load", loadBody(7, 0))));
    EXPECT_EQ(call(server, "/api/user/save", saveBody(7, "{}", sequenceControl(seqId, 0))).status,
        TestGameServer::kStatusRefused);
    EXPECT_EQ(call(server, "/api/user/save", saveBody(7, R"({"e":5})", "{\"token\":\"" + token + "\"}")).status, 0);
    EXPECT_EQ(server.user(7)->saveData, R"({"a":1,"b":3,"c":{"d":4},"e":5})");

    // A second game start while online reports the user as still online.
    server.setOnline(7, true);
    EXPECT_TRUE(onlineOf(call(server, "/api/user/load", loadBody(7, 1))));
}

TEST(GameServerApi, SessionsAndUsersAreChecked)
{
    TestGameServer server(testConfig());
    ASSERT_TRUE(server.start());
    // A load of an unknown card makes a new user with an empty name.
    const Reply created = call(server, "/api/user/load", loadBody(9, 1));
    ASSERT_EQ(created.status, 0);
    EXPECT_STREQ(created.json["user"]["name"].GetString(), "");
    const std::string seqId = created.json["control"]["seq_id"].GetString();

    const std::string heartbeat = clientBody(R"("user":{"user_id":9})", "{\"seq_id\":\"" + seqId + "\"}");
    EXPECT_EQ(call(server, "/api/user/heartbeat", heartbeat).status, 0);
    EXPECT_EQ(call(server, "/api/user/heartbeat", clientBody(R"("user":{"user_id":9})", "{}")).status, 0);
    EXPECT_EQ(call(server, "/api/user/heartbeat", clientBody(R"("user":{"user_id":9})", R"({"seq_id":"other"})")).status,
        TestGameServer::kStatusRefused);
    EXPECT_EQ(call(server, "/api/user/heartbeat", clientBody(R"("user":{"user_id":10})", "{}")).status,
        TestGameServer::kStatusRefused);
    EXPECT_EQ(call(server, "/api/user/save", saveBody(10, "{}", sequenceControl(seqId, 0))).status,
        TestGameServer::kStatusRefused);
    EXPECT_EQ(call(server, "/api/user/save", saveBody(9, "{}", R"({"token":""})")).status,
        TestGameServer::kStatusRefused);
    EXPECT_FALSE(server.requests().back().error.empty());
}

TEST(GameServerApi, RankingsAreStoredBySaveAndListedLowestScoreFirst)
{
    TestGameServer server(testConfig());
    ASSERT_TRUE(server.start());
    server.setUser(3, {"Rin", "{}", false, {}, "tok3"});
    server.setRanking(12, R"([{"score":50,"name":"set"}])");
    const std::string rankings = R"([{"ranking_id":5,"score":900,"sub_score":0,"filter1":1,"filter2":0,"filter3":0},)"
                                 R"({"ranking_id":5,"score":300,"sub_score":0,"filter1":1,"filter2":0,"filter3":0},)"
                                 R"({"ranking_id":5,"score":600,"sub_score":0,"filter1":1,"filter2":0,"filter3":0,"optional_data":"x"}])";
    ASSERT_EQ(call(server, "/api/user/save", saveBody(3, "{}", R"({"token":"tok3"})", rankings)).status, 0);

    const Reply list = call(server, "/api/ranking/list",
        clientBody(R"("rankings":[{"ranking_id":5, "type":0, "count":2},{"ranking_id":12, "type":0, "count":10},)"
                   R"({"ranking_id":77, "type":0, "count":10}])",
            ""));
    ASSERT_EQ(list.status, 0);
    const rapidjson::Value& lists = list.json["rankings"];
    ASSERT_EQ(lists.Size(), 3u);
    EXPECT_EQ(lists[0]["ranking_id"].GetUint(), 5u);
    ASSERT_EQ(lists[0]["records"].Size(), 2u);
    EXPECT_EQ(lists[0]["records"][0]["score"].GetInt(), 300);
    EXPECT_EQ(lists[0]["records"][1]["score"].GetInt(), 600);
    EXPECT_STREQ(lists[1]["records"][0]["name"].GetString(), "set");
    EXPECT_EQ(lists[2]["records"].Size(), 0u);
    EXPECT_EQ(server.ranking(5).find(R"("score":300)") < server.ranking(5).find(R"("score":900)"), true);
}

// What the client must wrap around a body: each fault is logged and answered
// with the protocol-error status, and nothing is applied.
TEST(GameServerApi, EnvelopeFaultsAreLoggedAndRefused)
{
    const std::string user = R"("user":{"user_id":7})";
    const std::string control = R"({"start_game":1})";
    const std::string client = std::string("\"client\":{\"serial\":\"") + kSerial + "\",\"game_id\":\"" + kGameId
        + "\",\"game_ver\":\"1.00\",\"location_id\":12,\"create_time\":\"20270101010203\"}";
    struct Case {
        const char* name;
        std::string json;
        std::string extraHeaders;
        std::string error;
    };
    const Case cases[] = {
        {"no client", "{" + user + ",\"control\":" + control + "}", "", "\"client\""},
        {"control before client", "{" + user + ",\"control\":" + control + "," + client + "}", "", "comes after"},
        {"no control", "{" + user + "," + client + "}", "", "\"control\""},
        {"an unknown member", "{" + user + ",\"extra\":1," + client + ",\"control\":" + control + "}", "", "\"extra\""},
        {"client members out of order",
            "{" + user + ",\"client\":{\"game_id\":\"QX01\",\"serial\":\"ABCD1234567\",\"game_ver\":\"1.00\","
                "\"location_id\":12,\"create_time\":\"20270101010203\"},\"control\":" + control + "}",
            "", "\"game_id\""},
        {"another serial", clientBody(user, control).replace(clientBody(user, control).find(kSerial), 11, "ZZZZ1234567"),
            "", "serial"},
        {"game_ver unlike the frame",
            clientBody(user, control).replace(clientBody(user, control).find("1.00"), 4, "1.01"), "", "game_ver"},
        {"create_time not 14 digits",
            clientBody(user, control).replace(clientBody(user, control).find("20270101010203"), 14, "2027"), "",
            "create_time"},
        {"start_game 2", clientBody(user, R"({"start_game":2})"), "", "start_game"},
        {"no user_id", clientBody(R"("user":{"id":7})", control), "", "user_id"},
    };
    TestGameServer server(testConfig());
    ASSERT_TRUE(server.start());
    server.setUser(7, {"Rin", "{}", false, {}, {}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Reply reply = call(server, "/api/user/load", c.json);
        EXPECT_EQ(reply.http, 200u);
        EXPECT_EQ(reply.status, TestGameServer::kStatusProtocolError);
        EXPECT_NE(server.requests().back().error.find(c.error), std::string::npos) << server.requests().back().error;
        EXPECT_EQ(server.requests().back().json, c.json);
    }
    EXPECT_FALSE(server.user(7)->online);
    EXPECT_TRUE(server.user(7)->seqId.empty());

    // The HTTP headers of the protocol: the User-Agent and the content type.
    const std::vector<uint8_t> frame = requestFrame(loadBody(7, 1));
    std::string request = httpPost("/api/user/load", frame);
    request.replace(request.find(kUserAgent), std::string(kUserAgent).size(), "curl/7.88.1");
    EXPECT_EQ(openReply(roundTrip(server.port(), request).body).status, TestGameServer::kStatusProtocolError);
    EXPECT_NE(server.requests().back().error.find("User-Agent"), std::string::npos);
    EXPECT_EQ(server.requests().back().userAgent, "curl/7.88.1");
    request = httpPost("/api/user/load", frame);
    request.replace(request.find("application/octet-stream"), 24, "application/json");
    EXPECT_EQ(openReply(roundTrip(server.port(), request).body).status, TestGameServer::kStatusProtocolError);
    EXPECT_NE(server.requests().back().error.find("Content-Type"), std::string::npos);
    EXPECT_FALSE(server.user(7)->online);
}
