/*
 * Tests the client without a game server: which configurations it accepts, how it builds and reads
 * control texts, and how a request number moves from idle to busy and back. Requests that do start
 * go to a closed loopback port, so they end in a connection error. A client needs both
 * configurations before it takes requests, and then update must be called repeatedly until
 * getResult stops returning 1.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "arcade/gsclient/TarvoGsMain.h"
#include "arcade/gsclient/TarvoRequest.h"
#include "arcade/gsclient/TarvoTask.h"
#include "arcade/gsclient/UtilLog.h"

using namespace zn::tarvo;

namespace {

// Port 1 on the loopback address is expected to have no listener, which makes requests fail fast.
// The keys repeat one byte each so that the log test can search for them; their XOR is 0xFF
// throughout.
TitleServerConfig titleConfig()
{
    TitleServerConfig config;
    config.host = "127.0.0.1";
    config.port = 1;
    config.gameId = "SDTK";
    config.majorVersion = 1;
    config.minorVersion = 0;
    config.titleKey.assign(32, 0x5C);
    config.keyMask.assign(32, 0xA3);
    return config;
}

// 65535 is the largest location id that fits in 16 bits, and it must be accepted.
ClientConfig clientConfig()
{
    ClientConfig config;
    config.locationId = 65535;
    config.serial = "ABCDEFGHIJK";
    return config;
}

}

TEST(GsMainConfig, ChecksEveryValue)
{
    struct Case {
        const char* name;
        // Applied to a fresh valid pair, so one changed value alone decides the outcome.
        void (*change)(TitleServerConfig&, ClientConfig&);
        int32_t title;
        int32_t client;
    };
    // The table sits on the limits: version 99 passes and 100 fails, keys need exactly 32 bytes,
    // and a serial needs 11 characters. A host must be a bare name or address, so a port, path or
    // user part inside it is refused.
    const Case cases[] = {
        {"valid", [](TitleServerConfig&, ClientConfig&) {}, 0, 0},
        {"major 99", [](TitleServerConfig& t, ClientConfig&) { t.majorVersion = 99; }, 0, 0},
        {"major 100", [](TitleServerConfig& t, ClientConfig&) { t.majorVersion = 100; }, -2, 0},
        {"minor 100", [](TitleServerConfig& t, ClientConfig&) { t.minorVersion = 100; }, -2, 0},
        {"game id of 3", [](TitleServerConfig& t, ClientConfig&) { t.gameId = "SDT"; }, -2, 0},
        {"empty host", [](TitleServerConfig& t, ClientConfig&) { t.host.clear(); }, -2, 0},
        {"host with /", [](TitleServerConfig& t, ClientConfig&) { t.host = "evil.example/x"; }, -2, 0},
        {"host with @", [](TitleServerConfig& t, ClientConfig&) { t.host = "user@evil.example"; }, -2, 0},
        {"host with :", [](TitleServerConfig& t, ClientConfig&) { t.host = "127.0.0.1:99"; }, -2, 0},
        {"host name", [](TitleServerConfig& t, ClientConfig&) { t.host = "gs-1.example.net"; }, 0, 0},
        {"key of 31", [](TitleServerConfig& t, ClientConfig&) { t.titleKey.resize(31); }, -2, 0},
        {"mask of 33", [](TitleServerConfig& t, ClientConfig&) { t.keyMask.resize(33); }, -2, 0},
        {"serial of 10", [](TitleServerConfig&, ClientConfig& c) { c.serial = "ABCDEFGHIJ"; }, 0, -2},
        {"serial of 12", [](TitleServerConfig&, ClientConfig& c) { c.serial = "ABCDEFGHIJKL"; }, 0, -2},
    };
    for (const Case& c : cases) {
        TitleServerConfig title = titleConfig();
        ClientConfig client = clientConfig();
        c.change(title, client);
        GsMain gs;
        EXPECT_EQ(gs.setTitleServerConfig(title), c.title) << c.name;
        EXPECT_EQ(gs.setClientConfig(client), c.client) << c.name;
        // One refused half leaves the client unconfigured: update then returns -4 and a request
        // returns -3.
        const bool configured = c.title == 0 && c.client == 0;
        EXPECT_EQ(gs.update(), configured ? 0 : -4) << c.name;
        EXPECT_EQ(gs.checkServerAlive(0), configured ? 0 : -3) << c.name;
    }
}

TEST(GsMainConfig, UnconfiguredAndOutOfRangeRequests)
{
    GsMain gs;
    std::string reply;
    RequestStatus status;
    // The missing configuration is reported as -3 for each kind of request, and also when asking
    // for a result.
    EXPECT_EQ(gs.loadUser(0, true, "{}", &reply), -3);
    EXPECT_EQ(gs.saveUser(0, false, "{}"), -3);
    EXPECT_EQ(gs.heartbeat(0, "{}"), -3);
    EXPECT_EQ(gs.getRankingList(0, "{}", &reply), -3);
    EXPECT_EQ(gs.checkServerAlive(0), -3);
    EXPECT_EQ(gs.getResult(0, status), -3);
    EXPECT_EQ(gs.update(), -4);
    // Either order of the two configurations.
    ASSERT_EQ(gs.setClientConfig(clientConfig()), 0);
    // One configuration alone is not enough, whichever comes first.
    EXPECT_EQ(gs.update(), -4);
    ASSERT_EQ(gs.setTitleServerConfig(titleConfig()), 0);
    EXPECT_EQ(gs.update(), 0);
    // Request numbers run from 0 to 5, so the maximum itself is already out of range.
    EXPECT_EQ(gs.loadUser(GsMain::REQUEST_NUM_MAX, true, "{}", &reply), -2);
    EXPECT_EQ(gs.getResult(6, status), -2);
    // Filled with 7 to prove that asking about an idle number clears both fields.
    status = {7, 7};
    EXPECT_EQ(gs.getResult(0, status), 0) << "idle";
    EXPECT_EQ(status.http, 0);
    EXPECT_EQ(status.reply, 0);
}

TEST(GsMainConfig, ErrorsReachTheLogCallbackWithoutKeyBytes)
{
    std::vector<std::string> lines;
    // The callback holds a reference to the local list, so it must be removed before the list goes
    // out of scope.
    util::setLogCallback([&lines](const char* line) { lines.push_back(line); });
    {
        GsMain quiet;
        TitleServerConfig bad = titleConfig();
        bad.majorVersion = 100;
        EXPECT_EQ(quiet.setTitleServerConfig(bad), -2);
        // The level belongs to the client object: this one keeps its default and stays silent
        // although a callback is set.
        EXPECT_TRUE(lines.empty()) << "level 0 writes nothing";

        GsMain gs;
        gs.setLogLevel(1);
        EXPECT_EQ(gs.setTitleServerConfig(bad), -2);
        ASSERT_EQ(gs.setTitleServerConfig(titleConfig()), 0);
        ASSERT_EQ(gs.setClientConfig(clientConfig()), 0);
        // The number is reported here although the reply pointer is null too; the second logged
        // line is checked for it below.
        EXPECT_EQ(gs.loadUser(6, true, "{}", nullptr), -2);
        std::string reply;
        ASSERT_EQ(gs.loadUser(0, true, "{}", &reply), 0);
        RequestStatus status;
        int32_t result = 1;
        // The bound keeps a request that never finishes from hanging the test; result 1 means
        // still running.
        for (int i = 0; i < 20000 && result == 1; ++i) {
            gs.update();
            result = gs.getResult(0, status);
        }
        EXPECT_EQ(result, -5) << "closed port";
    }
    util::setLogCallback(nullptr);
    // Has to stop the test here, as the next checks index the first two lines.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[0].find("ERROR: majorVersion(100) is invalid.\n"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("zn::tarvo::GsMain::ImplGs: Line"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("ERROR: requestNo(6) is over REQUEST_NUM_MAX(6).\n"), std::string::npos) << lines[1];
    // Title key, mask and their XOR, the real cipher key, are looked for as raw bytes and as
    // lower-case hex.
    const std::vector<std::string> keys = {std::string(32, '\x5C'), std::string(32, '\xA3'),
                                           std::string(32, '\x5C' ^ '\xA3'), "5c5c5c5c", "a3a3a3a3", "ffffffff"};
    // Four characters are enough to match, so even a short piece of a key in a log line is caught:
    // four raw bytes, or two bytes in hex.
    for (const std::string& line : lines)
        for (const std::string& key : keys)
            EXPECT_EQ(line.find(key.substr(0, 4)), std::string::npos) << line;
}

TEST(GsMainTexts, BodyMergeKeepsOneObject)
{
    struct Case {
        std::string body;
        std::string control;
        std::string merged;
    };
    // Commas appear just between members that exist: an empty text and "{}" both count as a body
    // without members, and an empty control text adds nothing.
    const Case cases[] = {
        {"", "", "{\"client\":{}}"},
        {"{}", "", "{\"client\":{}}"},
        {"", "\"control\":{}", "{\"client\":{},\"control\":{}}"},
        {"{\"user_id\":\"u\"}", "\"control\":{\"start_game\":1}",
         "{\"user_id\":\"u\",\"client\":{},\"control\":{\"start_game\":1}}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Request::mergeBody(c.body, "\"client\":{}", c.control), c.merged) << c.body;
}

TEST(GsMainTexts, RepliesSetTheIdsOnlyFromTheRootControl)
{
    struct Case {
        const char* name;
        std::string reply;
        std::string seqId;
        std::string token;
    };
    const Case cases[] = {
        {"both", "{\"control\":{\"online\":true,\"seq_id\":\"S-1\",\"token\":\"T-1\"}}", "S-1", "T-1"},
        {"token only", "{\"control\":{\"token\":\"T-2\"}}", "", "T-2"},
        {"spoofed in save data",
         "{\"data\":{\"save\":\"\\\"seq_id\\\":\\\"X\\\"\"},\"name\":\"\\\"token\\\":\\\"Y\\\"\","
         "\"control\":{\"seq_id\":\"S-3\"}}",
         "S-3", ""},
        {"nested control ignored", "{\"user\":{\"control\":{\"seq_id\":\"X\"}}}", "", ""},
        {"not a string", "{\"control\":{\"seq_id\":12}}", "", ""},
        {"not JSON", "\"seq_id\":\"X\"", "", ""},
        {"nested too deep", std::string(100000, '[') + std::string(100000, ']'), "", ""},
        {"escaped and non-ASCII", "{\"control\":{\"seq_id\":\"a\\\"b\\u00e9\"}}", "a\"b\xC3\xA9", ""},
    };
    for (const Case& c : cases) {
        const Task::ReplyMemory memory = Task::readMemory(c.reply);
        EXPECT_EQ(memory.seqId, c.seqId) << c.name;
        EXPECT_EQ(memory.token, c.token) << c.name;
    }
}

TEST(GsMainTexts, ControlTextsEscapeWhatTheyEcho)
{
    EXPECT_EQ(Task::loadControl(true), "\"control\":{\"start_game\":1}");
    EXPECT_EQ(Task::loadControl(false), "\"control\":{\"start_game\":0}");
    // Quotes, backslashes and the newline are escaped, while the two UTF-8 bytes pass through
    // unchanged.
    EXPECT_EQ(Task::jsonString("a\"b\\c\n\xC3\xA9"), "\"a\\\"b\\\\c\\n\xC3\xA9\"");
    // An id that tries to close its string stays inside it.
    EXPECT_EQ(Task::jsonString("1\",\"end_game\":1,\"x\":\""), "\"1\\\",\\\"end_game\\\":1,\\\"x\\\":\\\"\"");
}

TEST(GsMainRequests, ABusyNumberRefusesUntilItsResultIsTaken)
{
    GsMain gs;
    ASSERT_EQ(gs.setTitleServerConfig(titleConfig()), 0);
    ASSERT_EQ(gs.setClientConfig(clientConfig()), 0);
    std::string reply = "kept";
    ASSERT_EQ(gs.loadUser(0, true, "{\"user_id\":\"u\"}", &reply), 0);
    // A second request on number 0 is turned away with 1 and the first one goes on; number 1 is
    // independent of it.
    EXPECT_EQ(gs.saveUser(0, false, "{}"), 1) << "busy";
    EXPECT_EQ(gs.heartbeat(1, "{}"), 0) << "another number";
    RequestStatus status;
    int32_t result = 1;
    for (int i = 0; i < 20000 && result == 1; ++i) {
        // A failing request does not make update itself fail; the error shows up in getResult.
        ASSERT_EQ(gs.update(), 0);
        result = gs.getResult(0, status);
    }
    EXPECT_EQ(result, -5) << "nothing listens";
    EXPECT_EQ(status.http, 0);
    // A failed load must leave the caller's string as it was.
    EXPECT_EQ(reply, "kept");
    // Fetching the final result freed number 0, so it accepts a new request.
    EXPECT_EQ(gs.checkServerAlive(0), 0) << "idle again";
}
