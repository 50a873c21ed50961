#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/TempDir.h"
#include "tests/support/gameserver/GameServerKeysFile.h"
#include "tests/support/gameserver/tests/GameServerTestKit.h"

using namespace qx::test;
using namespace qx::test::gameserverkit;
using qx::test::gameserver::GameServerKeysFile;

namespace {

const std::string kTitle = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
const std::string kMask = "F0E0D0C0B0A090807060504030201000FFEEDDCCBBAA99887766554433221100";

// The keys of testConfig() as the file holds them.
std::string testKeysText()
{
    const GameServerConfig config = testConfig();
    return "# keys of the test cabinet\ntitleKey = " + hex(config.titleKey.data(), 32)
        + "\r\nkeyMask=" + hex(config.keyMask.data(), 32) + "\n";
}

struct Process {
    pid_t pid = -1;
    int32_t out = -1;
    int32_t err = -1;
};

Process spawn(const std::vector<std::string>& arguments)
{
    int32_t outPipe[2];
    int32_t errPipe[2];
    EXPECT_EQ(::pipe(outPipe), 0);
    EXPECT_EQ(::pipe(errPipe), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    Process process;
    EXPECT_EQ(posix_spawn(&process.pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    process.out = outPipe[0];
    process.err = errPipe[0];
    return process;
}

// Reads fd until a newline, its end or the time-out.
std::string readLine(int32_t fd, std::chrono::milliseconds timeout)
{
    std::string text;
    const auto end = std::chrono::steady_clock::now() + timeout;
    char c = 0;
    while (text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd entry{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&entry, 1, int(left.count())) <= 0 || ::read(fd, &c, 1) != 1)
            break;
        text += c;
    }
    return text;
}

std::string readRest(int32_t fd)
{
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof(buffer))) > 0;)
        text.append(buffer, size_t(got));
    ::close(fd);
    return text;
}

int32_t waitExit(pid_t pid)
{
    int32_t status = 0;
    for (int32_t i = 0; i < 1000; ++i) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -2;
}

}

TEST(GameServerKeys, ParsesBothKeysOfSixtyFourHexDigits)
{
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {"both", "titleKey = " + kTitle + "\nkeyMask = " + kMask + "\n", true},
        {"later line wins", "titleKey = 00\ntitleKey = " + kTitle + "\nkeyMask = " + kMask, true},
        {"comment lines", "#titleKey = " + kTitle + "\n; keyMask = " + kMask + "\n", false},
        {"no mask", "titleKey = " + kTitle + "\n", false},
        {"63 digits", "titleKey = " + kTitle.substr(1) + "\nkeyMask = " + kMask + "\n", false},
        {"not hex", "titleKey = " + kTitle + "\nkeyMask = " + kMask.substr(1) + "g\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<uint8_t, 32> title{};
        std::array<uint8_t, 32> mask{};
        std::string error;
        EXPECT_EQ(GameServerKeysFile::parse(c.text, title, mask, error), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(hex(title.data(), 32), kTitle);
            EXPECT_EQ(mask[0], 0xF0);
            EXPECT_EQ(mask[31], 0x00);
        } else {
            EXPECT_EQ(error.find(kTitle.substr(0, 16)), std::string::npos);
            EXPECT_EQ(title, (std::array<uint8_t, 32>{}));
        }
    }
}

TEST(GameServerKeys, ExecutableServesUntilSigintAndNeverPrintsAKey)
{
    namespace fs = std::filesystem;
    TempDir dir;
    const fs::path keys = dir.write(GameServerKeysFile::kFileName, testKeysText());
    fs::permissions(keys, fs::perms::owner_read | fs::perms::owner_write);

    Process server = spawn({QX_GAMESERVER_EXE, "--game-id", kGameId, "--serial", kSerial, "--keys", keys.string()});
    const std::string portLine = readLine(server.out, std::chrono::seconds(20));
    ASSERT_FALSE(portLine.empty());
    const uint16_t port = uint16_t(std::stoul(portLine));
    const Exchange alive = post(port, "/api/server/alive", clientBody("", ""));
    EXPECT_EQ(alive.status, 200u);
    EXPECT_EQ(alive.body.size(), 16u);
    const Exchange load = post(port, "/api/user/load", clientBody(R"("user":{"user_id":1})", R"({"start_game":1})"));
    EXPECT_EQ(openReply(load.body).status, 0);
    ::kill(server.pid, SIGINT);
    EXPECT_EQ(waitExit(server.pid), 0);
    const std::string output = portLine + readRest(server.out) + readRest(server.err);
    const GameServerConfig config = testConfig();
    for (const std::string& secret :
        {hex(config.titleKey.data(), 32), hex(config.keyMask.data(), 32), hex(testKey().data(), 32)})
        EXPECT_EQ(output.find(secret.substr(0, 16)), std::string::npos);

    // A keys file that others may read is refused, and its keys are not shown either.
    fs::permissions(keys, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    Process refused = spawn({QX_GAMESERVER_EXE, "--game-id", kGameId, "--serial", kSerial, "--keys", keys.string()});
    EXPECT_EQ(waitExit(refused.pid), 1);
    EXPECT_EQ(readRest(refused.out), "");
    const std::string error = readRest(refused.err);
    EXPECT_NE(error.find("others"), std::string::npos) << error;
    EXPECT_EQ(error.find(hex(config.titleKey.data(), 8)), std::string::npos);
}
