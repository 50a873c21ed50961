#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <unistd.h>

#include "tests/support/gameserver/tests/GameServerTestKit.h"

using namespace qx::test;
using namespace qx::test::gameserverkit;

namespace {

// A request whose JSON text is json, framed as the client frames it.
std::string framed(const std::string& path, const std::string& json)
{
    return httpPost(path, requestFrame(json));
}

void expectServes(const TestGameServer& server)
{
    const Exchange alive = post(server.port(), "/api/server/alive", clientBody("", ""));
    EXPECT_EQ(alive.status, 200u);
    EXPECT_EQ(alive.body.size(), 16u);
}

}

TEST(GameServerHostile, RefusesLogsAndServesOn)
{
    struct Case {
        const char* name;
        std::string request;
        uint32_t status;
        std::string error;
    };
    const std::string alive = clientBody("", "");
    const Case cases[] = {
        {"20 KiB of headers",
            "POST /api/server/alive HTTP/1.1\r\nX-Pad: " + std::string(20 << 10, 'a') + "\r\nContent-Length: 0\r\n\r\n",
            431, "16 KiB"},
        {"Content-Length 2^40", "POST /api/server/alive HTTP/1.1\r\nContent-Length: 1099511627776\r\n\r\n", 413,
            "Content-Length"},
        {"a body that inflates past 4 MiB", framed("/api/server/alive", std::string(5 << 20, ' ')), 413, "4 MiB"},
        {"JSON 1,000 levels deep",
            framed("/api/server/alive", std::string(1000, '[') + std::string(1000, ']')), 400, "deeper than 64"},
        {"a malformed request line", "POST/api/server/alive\r\n\r\n", 400, "request line"},
        {"a malformed length", "POST /api/server/alive HTTP/1.1\r\nContent-Length: 12x\r\n\r\n", 400,
            "Content-Length"},
        {"no length", "POST /api/server/alive HTTP/1.1\r\n\r\n", 400, "Content-Length"},
        {"another path", framed("/api/ranking/archive", alive), 404, "path"},
        {"another method", "GET /api/server/alive HTTP/1.1\r\n\r\n", 405, "POST"},
        {"a frame under 16 bytes", httpPost("/api/server/alive", std::vector<uint8_t>(15, 1)), 400, "16 bytes"},
        {"a corrupted ciphertext",
            [&] {
                std::vector<uint8_t> frame = requestFrame(alive);
                frame[20] ^= 0x40;
                return httpPost("/api/server/alive", frame);
            }(),
            400, ""},
    };
    TestGameServer server(testConfig());
    ASSERT_TRUE(server.start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Exchange answer = roundTrip(server.port(), c.request);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_TRUE(answer.closed);
        ASSERT_FALSE(server.requests().empty());
        const GameServerRequest entry = server.requests().back();
        EXPECT_EQ(entry.httpStatus, c.status);
        EXPECT_FALSE(entry.error.empty());
        EXPECT_NE(entry.error.find(c.error), std::string::npos) << entry.error;
        expectServes(server);
    }

    // A client that sends nothing is timed out, and the others are served meanwhile.
    const int32_t silent = connectTo(server.port());
    ASSERT_GE(silent, 0);
    expectServes(server);
    const Exchange timedOut = receive(silent, std::chrono::seconds(15));
    ::close(silent);
    EXPECT_EQ(timedOut.status, 408u);
    EXPECT_TRUE(timedOut.closed);
    EXPECT_NE(server.requests().back().error.find("within 5 s"), std::string::npos);
    expectServes(server);
}

TEST(GameServerHostile, AtMostSixteenConnectionsAreServedAtOnce)
{
    TestGameServer server(testConfig());
    ASSERT_TRUE(server.start());
    const std::string request = framed("/api/server/alive", clientBody("", ""));
    std::vector<int32_t> sockets;
    for (int32_t i = 0; i < 16; ++i) {
        server.queueFault("/api/server/alive", GameServerFault::stall());
        sockets.push_back(connectTo(server.port()));
        ASSERT_TRUE(sendAll(sockets.back(), request));
    }
    ASSERT_TRUE(server.waitForRequests(16, std::chrono::seconds(10)));
    sockets.push_back(connectTo(server.port()));
    ASSERT_TRUE(sendAll(sockets.back(), request));
    EXPECT_FALSE(server.waitForRequests(17, std::chrono::milliseconds(300)));
    server.releaseStalls();
    for (int32_t fd : sockets) {
        EXPECT_EQ(receive(fd, std::chrono::seconds(10)).status, 200u);
        ::close(fd);
    }
    EXPECT_EQ(server.requests().size(), 17u);
}

TEST(GameServerHostile, StopEndsStallsAndDelaysInFlight)
{
    TestGameServer server(testConfig());
    ASSERT_TRUE(server.start());
    const uint16_t port = server.port();

    // Only the loopback address listens on the port.
    char local[32];
    std::snprintf(local, sizeof(local), ":%04X ", port);
    std::ifstream table("/proc/net/tcp");
    std::string line;
    int32_t listening = 0;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, address, remote, state;
        fields >> slot >> address >> remote >> state;
        if ((address + " ").find(local) != std::string::npos && state == "0A") {
            EXPECT_EQ(address.substr(0, 8), "0100007F");
            ++listening;
        }
    }
    EXPECT_EQ(listening, 1);

    const std::string request = framed("/api/server/alive", clientBody("", ""));
    server.queueFault("/api/server/alive", GameServerFault::stall());
    server.queueFault("/api/server/alive", GameServerFault::delay(60000));
    server.queueFault("/api/server/alive", GameServerFault::delay(60000));
    std::vector<int32_t> sockets;
    for (int32_t i = 0; i < 3; ++i) {
        sockets.push_back(connectTo(port));
        ASSERT_TRUE(sendAll(sockets.back(), request));
    }
    ASSERT_TRUE(server.waitForRequests(3, std::chrono::seconds(10)));
    const auto before = std::chrono::steady_clock::now();
    server.stop();
    // Far below the delays: stop did not wait them out.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(30));
    EXPECT_EQ(server.port(), 0);
    for (int32_t fd : sockets) {
        const Exchange ended = receive(fd, std::chrono::seconds(10));
        EXPECT_TRUE(ended.closed);
        EXPECT_TRUE(ended.received.empty());
        ::close(fd);
    }
    EXPECT_LT(connectTo(port), 0);

    // The same server starts again with its state.
    ASSERT_TRUE(server.start());
    expectServes(server);
    EXPECT_EQ(server.requests().size(), 4u);
}
