#include <gtest/gtest.h>

#include <algorithm>

#include <zlib.h>

#include "tests/support/TempDir.h"
#include "tests/support/gameserver/tests/GameServerTestKit.h"

using namespace qx::test;
using namespace qx::test::gameserverkit;

// The request is made from primitives and sealed by the openssl command
// line; the reply is opened the same way: the server agrees with a third
// implementation of the frames, not only with the tests' own.
TEST(GameServerFrames, AgreeWithTheOpensslCommandLine)
{
    TestGameServer server(testConfig());
    ASSERT_TRUE(server.start());
    server.setUser(42, {"Mika", R"({"a":1,"b":"two","c":[3]})", false, {}, {}});
    const std::string json
        = clientBody(R"("user":{"user_id":42,"savedata":{"keys":["b","a","missing"]}})", R"({"start_game":0})");

    TempDir dir;
    const std::string folder = dir.path().string();
    const std::array<uint8_t, 32> key = testKey();
    const std::array<uint8_t, 16> header = requestHeader(json);
    const std::vector<uint8_t> compressed = deflate6(json);
    writeFile(folder + "/request.z", std::string(compressed.begin(), compressed.end()));
    ASSERT_EQ(runCommand("openssl enc -aes-256-cbc -K " + hex(key.data(), key.size()) + " -iv "
                  + hex(header.data(), header.size()) + " -in " + folder + "/request.z -out " + folder + "/request.enc"),
        0);
    const std::string sealed = readFile(folder + "/request.enc");
    std::vector<uint8_t> body(header.size() + sealed.size());
    std::copy(header.begin(), header.end(), body.begin());
    std::copy(sealed.begin(), sealed.end(), body.begin() + header.size());

    const Exchange answer = roundTrip(server.port(), httpPost("/api/user/load", body));
    ASSERT_EQ(answer.status, 200u);
    ASSERT_EQ(answer.headers.at("content-length"), std::to_string(answer.body.size()));
    const std::vector<GameServerRequest> log = server.requests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].json, json);
    EXPECT_EQ(log[0].error, "");
    EXPECT_EQ(log[0].userAgent, kUserAgent);
    EXPECT_EQ(log[0].contentType, "application/octet-stream");
    EXPECT_EQ(log[0].frameHeader, std::vector<uint8_t>(header.begin(), header.end()));

    ASSERT_GT(answer.body.size(), 16u);
    EXPECT_EQ(answer.body.substr(0, 4), std::string("\x01\x01\x00\x00", 4));
    writeFile(folder + "/reply.enc", answer.body.substr(16));
    ASSERT_EQ(runCommand("openssl enc -d -aes-256-cbc -K " + hex(key.data(), key.size()) + " -iv "
                  + hex(reinterpret_cast<const uint8_t*>(answer.body.data()), 16) + " -in " + folder
                  + "/reply.enc -out " + folder + "/reply.z"),
        0);
    const std::string inflatedFrom = readFile(folder + "/reply.z");
    const ReplyFrame reply = openReply(answer.body);
    std::string text(reply.length, '\0');
    uLongf size = uLongf(text.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(text.data()), &size,
                  reinterpret_cast<const Bytef*>(inflatedFrom.data()), uLong(inflatedFrom.size())),
        Z_OK);
    EXPECT_EQ(size, reply.length);
    EXPECT_EQ(crcOf(text), reply.crc);
    const std::string token = server.user(42)->token;
    ASSERT_EQ(token.size(), 16u);
    EXPECT_EQ(text,
        R"({"user":{"user_id":42,"name":"Mika","savedata":{"b":"two","a":1}},"control":{"online":false,"seq_id":"","token":")"
            + token + R"("}})");
}

TEST(GameServerFrames, ServerAliveAnswersABareHeader)
{
    TestGameServer server(testConfig());
    ASSERT_TRUE(server.start());
    const Exchange answer = post(server.port(), "/api/server/alive", clientBody("", ""));
    ASSERT_EQ(answer.status, 200u);
    ASSERT_EQ(answer.body.size(), 16u);
    EXPECT_EQ(answer.body.substr(0, 12), std::string("\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12));
    EXPECT_EQ(server.requests().at(0).replyStatus, 0u);
    EXPECT_EQ(server.requests().at(0).error, "");
}
