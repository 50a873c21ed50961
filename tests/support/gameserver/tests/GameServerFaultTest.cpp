#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include <unistd.h>

#include "tests/support/gameserver/tests/GameServerTestKit.h"

using namespace qx::test;
using namespace qx::test::gameserverkit;
using Kind = GameServerFault::Kind;

namespace {

constexpr char kPath[] = "/api/ranking/list";
const std::string kReplyJson = R"({"rankings":[{"ranking_id":1,"records":[{"score":300}]}]})";

std::string rankingRequest()
{
    return clientBody(R"("rankings":[{"ranking_id":1, "type":0, "count":10}])", "");
}

struct Server {
    Server() : server(testConfig())
    {
        EXPECT_TRUE(server.start());
        server.setRanking(1, R"([{"score":300}])");
    }
    TestGameServer server;
};

// The padding count of the reply JSON's deflated bytes.
size_t paddingCount()
{
    return 16 - deflate6(kReplyJson).size() % 16;
}

struct FrameCase {
    const char* name;
    GameServerFault fault;
    std::function<void(const Exchange&)> check;
};

}

TEST(GameServerFaults, EachFrameFaultGivesItsBytes)
{
    const FrameCase cases[] = {
        {"HTTP 500", GameServerFault::httpStatus(500),
            [](const Exchange& e) {
                EXPECT_EQ(e.status, 500u);
                EXPECT_EQ(openReply(e.body).json, kReplyJson);
            }},
        {"HTTP 404", GameServerFault::httpStatus(404),
            [](const Exchange& e) {
                EXPECT_EQ(e.status, 404u);
                EXPECT_EQ(openReply(e.body).json, kReplyJson);
            }},
        {"reply status 3", GameServerFault::replyStatus(3),
            [](const Exchange& e) {
                EXPECT_EQ(e.status, 200u);
                EXPECT_EQ(e.body.substr(0, 4), std::string("\x01\x01\x00\x03", 4));
                EXPECT_EQ(openReply(e.body).json, kReplyJson);
            }},
        {"byte 0", GameServerFault::frameByte(0, 2),
            [](const Exchange& e) { EXPECT_EQ(e.body.substr(0, 2), std::string("\x02\x01", 2)); }},
        {"byte 1", GameServerFault::frameByte(1, 0),
            [](const Exchange& e) { EXPECT_EQ(e.body.substr(0, 2), std::string("\x01\x00", 2)); }},
        {"bad CRC", GameServerFault::badCrc(),
            [](const Exchange& e) {
                const ReplyFrame reply = openReply(e.body);
                EXPECT_EQ(reply.json, kReplyJson);
                EXPECT_EQ(reply.crc, ~crcOf(kReplyJson));
            }},
        {"15-byte frame", GameServerFault::shortFrame(15),
            [](const Exchange& e) {
                EXPECT_EQ(e.body.size(), 15u);
                EXPECT_EQ(e.body.substr(0, 4), std::string("\x01\x01\x00\x00", 4));
            }},
        {"empty frame", GameServerFault::shortFrame(0), [](const Exchange& e) {
             EXPECT_EQ(e.headers.at("content-length"), "0");
             EXPECT_TRUE(e.body.empty());
         }},
        {"padding 0", GameServerFault::padding(0),
            [](const Exchange& e) {
                const ReplyFrame reply = openReply(e.body);
                ASSERT_TRUE(reply.decrypted);
                const size_t count = paddingCount();
                for (size_t i = reply.padded.size() - count; i < reply.padded.size(); ++i)
                    EXPECT_EQ(reply.padded[i], 0);
            }},
        {"padding 17", GameServerFault::padding(17),
            [](const Exchange& e) {
                const ReplyFrame reply = openReply(e.body);
                ASSERT_TRUE(reply.decrypted);
                const size_t count = paddingCount();
                for (size_t i = reply.padded.size() - count; i < reply.padded.size(); ++i)
                    EXPECT_EQ(reply.padded[i], 17);
            }},
        {"inconsistent padding", GameServerFault::inconsistentPadding(),
            [](const Exchange& e) {
                const ReplyFrame reply = openReply(e.body);
                ASSERT_TRUE(reply.decrypted);
                const uint8_t claimed = reply.padded.back();
                ASSERT_GE(claimed, 1);
                ASSERT_LE(claimed, 16);
                bool consistent = true;
                for (size_t i = reply.padded.size() - claimed; i < reply.padded.size(); ++i)
                    consistent = consistent && reply.padded[i] == claimed;
                EXPECT_FALSE(consistent);
            }},
        {"unaligned ciphertext", GameServerFault::unalignedCiphertext(),
            [](const Exchange& e) {
                ASSERT_GT(e.body.size(), 16u);
                EXPECT_NE((e.body.size() - 16) % 16, 0u);
                EXPECT_EQ((e.body.size() - 16 + 5) % 16, 0u);
            }},
        {"huge length", GameServerFault::hugeLength(),
            [](const Exchange& e) {
                const ReplyFrame reply = openReply(e.body);
                EXPECT_EQ(reply.length, 0xFFFFFFF0u);
                EXPECT_EQ(reply.crc, crcOf(kReplyJson));
            }},
        {"JSON 100,000 levels deep", GameServerFault::deepJson(),
            [](const Exchange& e) {
                EXPECT_EQ(openReply(e.body).json, std::string(100000, '[') + std::string(100000, ']'));
            }},
        {"scripted JSON", GameServerFault::scriptedJson(R"({"rankings":"not a list")"),
            [](const Exchange& e) {
                const ReplyFrame reply = openReply(e.body);
                EXPECT_EQ(reply.json, R"({"rankings":"not a list")");
                EXPECT_EQ(reply.crc, crcOf(reply.json));
            }},
        {"raw answer", GameServerFault::rawAnswer(std::string("HTTP/1.1 200 OK\r\n\r\n\x00\xff garbage", 28)),
            [](const Exchange& e) {
                EXPECT_EQ(e.received, std::string("HTTP/1.1 200 OK\r\n\r\n\x00\xff garbage", 28));
                EXPECT_TRUE(e.closed);
            }},
        {"redirect", GameServerFault::redirect("http://127.0.0.1:9/elsewhere"),
            [](const Exchange& e) {
                EXPECT_EQ(e.status, 302u);
                EXPECT_EQ(e.headers.at("location"), "http://127.0.0.1:9/elsewhere");
                EXPECT_TRUE(e.body.empty());
            }},
        {"17 MiB reply", GameServerFault::hugeReply(),
            [](const Exchange& e) {
                EXPECT_EQ(e.headers.at("content-length"), std::to_string(17u << 20));
                EXPECT_EQ(e.body.size(), 17u << 20);
                EXPECT_EQ(e.body.substr(0, 4), std::string("\x01\x01\x00\x00", 4));
            }},
        {"close without an answer", GameServerFault::closeWithoutAnswer(),
            [](const Exchange& e) {
                EXPECT_TRUE(e.closed);
                EXPECT_TRUE(e.received.empty());
            }},
        {"close after the headers", GameServerFault::closeAfter(0),
            [](const Exchange& e) {
                EXPECT_TRUE(e.closed);
                EXPECT_EQ(e.status, 200u);
                EXPECT_GT(std::stoul(e.headers.at("content-length")), 16u);
                EXPECT_TRUE(e.body.empty());
            }},
        {"close mid-body", GameServerFault::closeAfter(20),
            [](const Exchange& e) {
                EXPECT_TRUE(e.closed);
                EXPECT_EQ(e.body.size(), 20u);
                EXPECT_GT(std::stoul(e.headers.at("content-length")), 20u);
            }},
        {"close after a whole frame that promised more", GameServerFault::closeAfter(UINT32_MAX, 16),
            [](const Exchange& e) {
                EXPECT_TRUE(e.closed);
                EXPECT_EQ(openReply(e.body).json, kReplyJson);
                EXPECT_EQ(e.headers.at("content-length"), std::to_string(e.body.size() + 16));
            }},
    };
    Server fixture;
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        fixture.server.queueFault(kPath, c.fault);
        c.check(post(fixture.server.port(), kPath, rankingRequest()));
    }
    // Each fault was spent once; the request after them is answered as usual.
    const Exchange plain = post(fixture.server.port(), kPath, rankingRequest());
    EXPECT_EQ(plain.status, 200u);
    EXPECT_EQ(openReply(plain.body).json, kReplyJson);
    EXPECT_EQ(fixture.server.requests().size(), std::size(cases) + 1);
}

TEST(GameServerFaults, FaultsAreQueuedPerPathAndSpentInOrder)
{
    Server fixture;
    fixture.server.queueFault(kPath, GameServerFault::replyStatus(4));
    fixture.server.queueFault(kPath, GameServerFault::httpStatus(500));
    fixture.server.queueFault("/api/server/alive", GameServerFault::closeWithoutAnswer());
    EXPECT_EQ(post(fixture.server.port(), kPath, rankingRequest()).body.substr(2, 2), std::string("\x00\x04", 2));
    EXPECT_EQ(post(fixture.server.port(), kPath, rankingRequest()).status, 500u);
    EXPECT_EQ(post(fixture.server.port(), kPath, rankingRequest()).status, 200u);
    EXPECT_TRUE(post(fixture.server.port(), "/api/server/alive", clientBody("", "")).received.empty());
    EXPECT_EQ(post(fixture.server.port(), "/api/server/alive", clientBody("", "")).status, 200u);
}

TEST(GameServerFaults, TimedFaultsHoldOrPaceTheAnswer)
{
    Server fixture;
    const std::string request = httpPost(kPath, requestFrame(rankingRequest()));

    // A stall holds the connection with nothing sent until it is released.
    fixture.server.queueFault(kPath, GameServerFault::stall());
    int32_t fd = connectTo(fixture.server.port());
    ASSERT_TRUE(sendAll(fd, request));
    ASSERT_TRUE(fixture.server.waitForRequests(1, std::chrono::seconds(10)));
    Exchange held = receive(fd, std::chrono::milliseconds(300));
    EXPECT_TRUE(held.received.empty());
    EXPECT_FALSE(held.closed);
    fixture.server.releaseStalls();
    Exchange released = receive(fd, std::chrono::seconds(10));
    ::close(fd);
    EXPECT_EQ(openReply(released.body).json, kReplyJson);

    // A delay sends nothing before its time, then the whole answer.
    fixture.server.queueFault(kPath, GameServerFault::delay(400));
    fd = connectTo(fixture.server.port());
    ASSERT_TRUE(sendAll(fd, request));
    held = receive(fd, std::chrono::milliseconds(50));
    EXPECT_TRUE(held.received.empty());
    released = receive(fd, std::chrono::seconds(10));
    ::close(fd);
    EXPECT_EQ(openReply(released.body).json, kReplyJson);

    // A drip of 200 bytes a second: a first part, then the rest of the same answer.
    fixture.server.queueFault(kPath, GameServerFault::drip(200));
    fd = connectTo(fixture.server.port());
    ASSERT_TRUE(sendAll(fd, request));
    held = receive(fd, std::chrono::milliseconds(200));
    EXPECT_FALSE(held.closed);
    released = receive(fd, std::chrono::seconds(10));
    ::close(fd);
    const std::string whole = held.received + released.received;
    EXPECT_TRUE(released.closed);
    EXPECT_LT(held.received.size(), whole.size() / 2);
    ASSERT_NE(whole.find("\r\n\r\n"), std::string::npos);
    EXPECT_EQ(openReply(whole.substr(whole.find("\r\n\r\n") + 4)).json, kReplyJson);

    // A drip without end: no Content-Length, the frame, then zero bytes that do not stop.
    fixture.server.queueFault(kPath, GameServerFault::dripForever(100000));
    fd = connectTo(fixture.server.port());
    ASSERT_TRUE(sendAll(fd, request));
    const Exchange endless = receive(fd, std::chrono::milliseconds(500));
    ::close(fd);
    EXPECT_FALSE(endless.closed);
    EXPECT_EQ(endless.status, 200u);
    EXPECT_EQ(endless.headers.count("content-length"), 0u);
    const size_t frameSize = post(fixture.server.port(), kPath, rankingRequest()).body.size();
    ASSERT_GT(endless.body.size(), frameSize + 1000);
    EXPECT_EQ(openReply(endless.body.substr(0, frameSize)).json, kReplyJson);
    EXPECT_EQ(endless.body.find_first_not_of('\0', frameSize), std::string::npos);
}
