/*
 * Runs the client against a live loopback server and checks both ends: the bytes the server
 * received and the codes the client reports. Expected request texts are built from the constants
 * and withMembers, then compared with the server's log after the creation time is masked. Session
 * ids and tokens link requests together, so a client's earlier replies decide what its later
 * requests carry. The later tests make the server misbehave, stall or send too much, to check that
 * the client ends with the right code and update keeps returning.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <zlib.h>

#include "arcade/gsclient/ImplCurl.h"
#include "arcade/gsclient/TarvoGsMain.h"
#include "arcade/gsclient/TarvoHttpData.h"
#include "tests/arcade/gsclient/GsServerFixture.h"

using namespace zn::tarvo;
using qx::test::GameServerFault;
using qx::test::GameServerUser;

namespace {

using GsServer = qx::test::GsServerFixture;

// Mirrors what makeClient configures: versions 1 and 5 become "1.05", and T is what lastJson puts
// in place of the time.
const std::string kClient = "\"client\":{\"serial\":\"ABCDEFGHIJK\",\"game_id\":\"SDTK\",\"game_ver\":\"1.05\","
                            "\"location_id\":513,\"create_time\":\"T\"}";
const std::string kLoadBody = "{\"user\":{\"user_id\":7,\"savedata\":{\"keys\":[\"note\"]}}}";
const std::string kSaveBody = "{\"user\":{\"user_id\":7,\"name\":\"Rin\",\"savedata\":{\"note\":\"n\"}}}";
const std::string kUserBody = "{\"user\":{\"user_id\":7}}";

// Cuts the closing brace, adds the client and control members, and closes the object again. "{}"
// has size 2 and gets no comma, while a body with members does, giving
// {"user":{"user_id":7},"client":...}.
std::string withMembers(const std::string& body, const std::string& control)
{
    std::string out = body.substr(0, body.size() - 1) + (body.size() > 2 ? "," : "") + kClient;
    if (!control.empty())
        out += "," + control;
    return out + "}";
}

GameServerUser rin(const std::string& saveData = "{\"note\":\"n\"}")
{
    GameServerUser user;
    user.name = "Rin";
    user.saveData = saveData;
    return user;
}

}

TEST_F(GsServer, EachOperationSendsItsMembersThenClientThenControl)
{
    m_server->setUser(7, rin());
    m_server->setRanking(3, "[{\"user_id\":7,\"score\":1200}]");
    auto gs = makeClient();
    std::string reply;
    struct Step {
        const char* name;
        const char* path;
        // Captures the client and reply by reference, so the step runs against their state when it
        // is called, not when the table is built.
        std::function<int32_t()> send;
        // The control text, given the session id the server holds for user 7.
        std::function<std::string(const std::string&)> control;
        std::string body;
    };
    // The order matters because the session carries over. The first heartbeat has no id to send,
    // the game-start load opens a session, the next three steps echo its id, and the end save
    // closes it. The alive check and the ranking list send no control member at all.
    const std::vector<Step> steps = {
        {"alive", "/api/server/alive", [&] { return gs->checkServerAlive(0); },
         [](const std::string&) { return std::string(); }, "{}"},
        {"heartbeat without a session", "/api/user/heartbeat", [&] { return gs->heartbeat(0, kUserBody); },
         [](const std::string&) { return std::string("\"control\":{}"); }, kUserBody},
        {"game-start load", "/api/user/load", [&] { return gs->loadUser(0, true, kLoadBody, &reply); },
         [](const std::string&) { return std::string("\"control\":{\"start_game\":1}"); }, kLoadBody},
        {"heartbeat", "/api/user/heartbeat", [&] { return gs->heartbeat(0, kUserBody); },
         [](const std::string& s) { return "\"control\":{\"seq_id\":\"" + s + "\"}"; }, kUserBody},
        {"save", "/api/user/save", [&] { return gs->saveUser(0, false, kSaveBody); },
         [](const std::string& s) { return "\"control\":{\"seq_id\":\"" + s + "\",\"end_game\":0}"; }, kSaveBody},
        {"end save", "/api/user/save", [&] { return gs->saveUser(0, true, kSaveBody); },
         [](const std::string& s) { return "\"control\":{\"seq_id\":\"" + s + "\",\"end_game\":1}"; }, kSaveBody},
        {"ranking list", "/api/ranking/list",
         [&] { return gs->getRankingList(0, "{\"rankings\":[{\"ranking_id\":3, \"type\":0, \"count\":10}]}", &reply); },
         [](const std::string&) { return std::string(); },
         "{\"rankings\":[{\"ranking_id\":3, \"type\":0, \"count\":10}]}"},
        {"load", "/api/user/load", [&] { return gs->loadUser(0, false, kLoadBody, &reply); },
         [](const std::string&) { return std::string("\"control\":{\"start_game\":0}"); }, kLoadBody},
    };
    for (const Step& step : steps) {
        // Read before sending, since the step itself may open or end the session; the request must
        // carry the id valid at this moment.
        const std::string session = m_server->user(7) ? m_server->user(7)->seqId : std::string();
        ASSERT_EQ(step.send(), 0) << step.name;
        RequestStatus status;
        // Waiting for the result also frees number 0 for the next step.
        EXPECT_EQ(finish(*gs, 0, status), 0) << step.name;
        EXPECT_EQ(status.http, 200) << step.name;
        EXPECT_EQ(status.reply, 0) << step.name;
        const qx::test::GameServerRequest request = lastRequest();
        EXPECT_EQ(request.path, step.path) << step.name;
        EXPECT_EQ(request.error, "") << step.name;
        EXPECT_EQ(lastJson(), withMembers(step.body, step.control(session))) << step.name;
        EXPECT_EQ(request.userAgent, "TarvoGS/SDTK/ABCDEFGHIJK") << step.name;
        EXPECT_EQ(request.contentType, "application/octet-stream") << step.name;
        ASSERT_EQ(request.frameHeader.size(), 16u) << step.name;
        const uint32_t crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(request.json.data()), static_cast<uInt>(request.json.size())));
        // Rebuilt from the text the server decrypted: marker and version bytes, game id, then the
        // checksum with its high byte first.
        const std::vector<uint8_t> expected = {1, 1, 1, 5, 'S', 'D', 'T', 'K', static_cast<uint8_t>(crc >> 24),
                                               static_cast<uint8_t>(crc >> 16), static_cast<uint8_t>(crc >> 8),
                                               static_cast<uint8_t>(crc)};
        // The last 4 of the 16 header bytes are random, so the comparison stops at 12.
        EXPECT_EQ(std::vector<uint8_t>(request.frameHeader.begin(), request.frameHeader.begin() + 12), expected)
            << step.name;
    }
    ASSERT_TRUE(m_server->user(7));
    // The final load was sent with start_game 0 and so did not open a new session.
    EXPECT_FALSE(m_server->user(7)->online) << "the end save ended the session";
    EXPECT_NE(reply.find("\"control\""), std::string::npos) << reply;
}

TEST_F(GsServer, IdenticalRequestsDifferInTheirRandomBytes)
{
    auto gs = makeClient();
    std::vector<std::vector<uint8_t>> headers;
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(gs->checkServerAlive(0), 0);
        RequestStatus status;
        ASSERT_EQ(finish(*gs, 0, status), 0);
        headers.push_back(lastRequest().frameHeader);
    }
    ASSERT_EQ(headers[0].size(), 16u);
    ASSERT_EQ(headers[1].size(), 16u);
    // Just the first 8 bytes are compared here. Bytes 8 to 11 are the checksum of a text that
    // includes the creation time, which may change between the two requests.
    EXPECT_EQ(std::vector<uint8_t>(headers[0].begin(), headers[0].begin() + 8),
              std::vector<uint8_t>(headers[1].begin(), headers[1].begin() + 8));
    EXPECT_NE(std::vector<uint8_t>(headers[0].begin() + 12, headers[0].end()),
              std::vector<uint8_t>(headers[1].begin() + 12, headers[1].end()));
}

TEST_F(GsServer, TheSessionIdOrTokenOfTheLastReplyGoesOut)
{
    // Save data that holds the text of a session id must not become one.
    m_server->setUser(7, rin("{\"note\":\"\\\"seq_id\\\":\\\"X\\\",\\\"token\\\":\\\"Y\\\"\"}"));
    m_server->setUser(8, rin());
    auto gs = makeClient();
    std::string reply;
    RequestStatus status;
    ASSERT_EQ(gs->loadUser(0, true, kLoadBody, &reply), 0);
    ASSERT_EQ(finish(*gs, 0, status), 0);
    // Makes sure the misleading text really reached the client, as otherwise the checks below
    // would prove nothing.
    ASSERT_NE(reply.find("\\\"seq_id\\\":\\\"X\\\""), std::string::npos) << "the reply holds the spoof: " << reply;
    const std::string session = m_server->user(7)->seqId;
    ASSERT_FALSE(session.empty());
    // If the server's own id were X, a wrongly picked id could not be told from the right one.
    ASSERT_NE(session, "X");
    ASSERT_EQ(gs->saveUser(0, false, kSaveBody), 0);
    ASSERT_EQ(finish(*gs, 0, status), 0);
    // The id from the reply's own control object goes out, not the X inside the save data.
    EXPECT_EQ(lastJson(), withMembers(kSaveBody, "\"control\":{\"seq_id\":\"" + session + "\",\"end_game\":0}"));

    // A load without a game start carries no session: the token goes out.
    auto other = makeClient();
    const std::string loadEight = "{\"user\":{\"user_id\":8,\"savedata\":{\"keys\":[\"note\"]}}}";
    ASSERT_EQ(other->loadUser(1, false, loadEight, &reply), 0);
    ASSERT_EQ(finish(*other, 1, status), 0);
    // Taken before the save is sent, so it is the token that the load left behind.
    const std::string token = m_server->user(8)->token;
    ASSERT_FALSE(token.empty());
    const std::string saveEight = "{\"user\":{\"user_id\":8,\"name\":\"Rin\",\"savedata\":{\"note\":\"m\"}}}";
    ASSERT_EQ(other->saveUser(1, false, saveEight), 0);
    ASSERT_EQ(finish(*other, 1, status), 0);
    EXPECT_EQ(status.reply, 0);
    // With a token in place of a session id, the control member carries no end_game value.
    EXPECT_EQ(lastJson(), withMembers(saveEight, "\"control\":{\"token\":\"" + token + "\"}"));
}

TEST_F(GsServer, FaultsGiveTheirCodesAndLeaveTheReplyAlone)
{
    m_server->setUser(7, rin());
    // The explicit length 4 keeps the two zero bytes, which would otherwise end the string early.
    // With the 12 zeros that makes a header of exactly 16 bytes and no payload.
    const std::string sixteen = std::string("HTTP/1.1 200 OK\r\nContent-Length: 16\r\nConnection: close\r\n\r\n")
        + std::string("\x01\x01\x00\x00", 4) + std::string(12, '\0');
    const std::string garbageBody =
        "HTTP/1.1 200 OK\r\nContent-Length: 40\r\nConnection: close\r\n\r\n" + std::string(40, 'g');
    // A http value of 0 leaves the HTTP status unchecked, and results may list several codes where
    // more than one outcome is acceptable.
    struct Case {
        const char* name;
        GameServerFault fault;
        std::set<int32_t> results;
        uint16_t http;
        uint16_t reply;
        bool replyKept;
        int32_t connectSeconds = 15;
        int32_t totalSeconds = 30;
    };
    // A reply that arrives whole but cannot be decoded gives -1, a broken connection or an HTTP
    // error gives -5, and running out of time gives -4. A redirect is reported as 302 and not
    // followed. Deeply nested JSON is still a valid frame, so the load succeeds and its text is
    // handed over.
    const std::vector<Case> cases = {
        {"reply status 3", GameServerFault::replyStatus(3), {0}, 200, 3, true},
        {"byte 0", GameServerFault::frameByte(0, 2), {-1}, 200, 0, true},
        {"byte 1", GameServerFault::frameByte(1, 0), {-1}, 200, 0, true},
        {"bad crc", GameServerFault::badCrc(), {-1}, 200, 0, true},
        {"padding 17", GameServerFault::padding(17), {-1}, 200, 0, true},
        {"padding 0", GameServerFault::padding(0), {-1}, 200, 0, true},
        {"inconsistent padding", GameServerFault::inconsistentPadding(), {-1}, 200, 0, true},
        {"unaligned ciphertext", GameServerFault::unalignedCiphertext(), {-1}, 200, 0, true},
        {"announced 0xFFFFFFF0", GameServerFault::hugeLength(), {-1}, 200, 0, true},
        {"short frame", GameServerFault::shortFrame(10), {-1}, 200, 0, true},
        {"deep JSON", GameServerFault::deepJson(), {0}, 200, 0, false},
        {"HTTP 500", GameServerFault::httpStatus(500), {-5}, 500, 0, true},
        {"HTTP 404", GameServerFault::httpStatus(404), {-5}, 404, 0, true},
        {"16-byte reply", GameServerFault::rawAnswer(sixteen), {0}, 200, 0, true},
        {"garbage body", GameServerFault::rawAnswer(garbageBody), {-1}, 200, 0, true},
        {"raw garbage", GameServerFault::rawAnswer("\x17garbage\r\n\r\n\x01\x01"), {-1, -5}, 0, 0, true},
        {"close without answer", GameServerFault::closeWithoutAnswer(), {-5}, 0, 0, true},
        {"close mid-body", GameServerFault::closeAfter(20), {-5}, 200, 0, true},
        {"close after a whole frame", GameServerFault::closeAfter(1u << 20, 64), {-5}, 200, 0, true},
        {"redirect", GameServerFault::redirect("http://127.0.0.1:1/api/user/load"), {-5}, 302, 0, true},
        {"stall", GameServerFault::stall(), {-4}, 0, 0, true, 1, 30},
        {"drip without end", GameServerFault::dripForever(4096), {-4}, 200, 0, true, 1, 3},
    };
    for (const Case& c : cases) {
        // A new client for each case brings its own time limits and no session id or token from
        // the case before.
        auto gs = makeClient(c.connectSeconds, c.totalSeconds);
        // Queued before the request goes out, so that the fault is waiting when the server answers
        // it.
        m_server->queueFault("/api/user/load", c.fault);
        std::string reply = "before";
        ASSERT_EQ(gs->loadUser(0, true, kLoadBody, &reply), 0) << c.name;
        RequestStatus status;
        const auto started = std::chrono::steady_clock::now();
        const int32_t result = finish(*gs, 0, status);
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
        // Lets go of a connection the server may still be holding, before the next case starts.
        m_server->releaseStalls();
        EXPECT_TRUE(c.results.count(result)) << c.name << ": " << result;
        if (c.http) {
            EXPECT_EQ(status.http, c.http) << c.name;
        }
        EXPECT_EQ(status.reply, c.reply) << c.name;
        // Compares two truths: whether the text is untouched, and whether the case expects that.
        EXPECT_EQ(reply == "before", c.replyKept) << c.name;
        // Two seconds of slack on the total limit; the endless drip with a limit of 3 must be over
        // when the count reads at most 5. The cast drops fractions of a second.
        EXPECT_LE(seconds, c.totalSeconds + 2) << c.name;
    }
}

TEST_F(GsServer, SixStalledRequestsNeverBlockTheUpdate)
{
    auto gs = makeClient();
    // One stall for each request number, so none of the six gets a normal answer.
    for (int i = 0; i < GsMain::REQUEST_NUM_MAX; ++i)
        m_server->queueFault("/api/server/alive", GameServerFault::stall());
    for (int32_t n = 0; n < GsMain::REQUEST_NUM_MAX; ++n)
        ASSERT_EQ(gs->checkServerAlive(n), 0) << n;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Updates run until the server has seen all six, because a request that is still connecting
    // would not test a stalled one.
    while (m_server->requests().size() < 6 && std::chrono::steady_clock::now() < deadline)
        ASSERT_EQ(gs->update(), 0);
    ASSERT_EQ(m_server->requests().size(), 6u);
    // Further updates with nothing to receive must still return 0.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(gs->update(), 0);
    RequestStatus status;
    // Result 1 means still running, so asking does not free the number, and a new request on it is
    // refused.
    for (int32_t n = 0; n < GsMain::REQUEST_NUM_MAX; ++n)
        EXPECT_EQ(gs->getResult(n, status), 1) << n;
    EXPECT_EQ(gs->checkServerAlive(2), 1) << "busy";
    m_server->releaseStalls();
    for (int32_t n = 0; n < GsMain::REQUEST_NUM_MAX; ++n) {
        // Once released, the six requests complete normally, which shows that the long wait did
        // them no harm.
        EXPECT_EQ(finish(*gs, n, status), 0) << n;
        EXPECT_EQ(status.http, 200) << n;
    }
}

TEST_F(GsServer, TheTransportStopsAReplyPastTheLargestFrame)
{
    // Without the client's speed cap, so that the size stop comes before
    // the time-out.
    impl::Curl curl;
    ASSERT_EQ(curl.setUserAgent("TarvoGS/SDTK/ABCDEFGHIJK"), 0);
    // This call takes the whole header line, name included, whereas the server logs just the
    // value.
    ASSERT_EQ(curl.setContentType("Content-Type: application/octet-stream"), 0);
    HttpData framer;
    ASSERT_EQ(framer.setParam(1, 5, "SDTK", m_titleKey, m_keyMask), 0);
    std::vector<uint8_t> frame;
    // The transport sends bytes as given, so the request has to be framed here first.
    ASSERT_EQ(framer.makeRequestData(withMembers("{}", ""), frame), 0);
    m_server->queueFault("/api/server/alive", GameServerFault::hugeReply());
    std::vector<uint8_t> reply;
    const std::string url = "http://127.0.0.1:" + std::to_string(m_server->port()) + "/api/server/alive";
    ASSERT_EQ(curl.post(0, url, frame.data(), frame.size(), &reply), 0);
    int32_t http = 0;
    // At this level -2 means still running, unlike the 1 that the client returns.
    int32_t result = -2;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (result == -2 && std::chrono::steady_clock::now() < deadline) {
        ASSERT_EQ(curl.update(), 0);
        result = curl.getResult(0, http);
    }
    // The size stop has its own code, although the HTTP status had already arrived as 200.
    EXPECT_EQ(result, -9) << "cut short";
    EXPECT_EQ(http, 200);
    EXPECT_LE(reply.size(), impl::Curl::kMaxReplyBytes);
    // The lower bound shows that the transfer ran to within 1 MiB (1048576 bytes) of the limit, so
    // it was the size that ended it and not an earlier break.
    EXPECT_GT(reply.size(), impl::Curl::kMaxReplyBytes - (1u << 20));
}
