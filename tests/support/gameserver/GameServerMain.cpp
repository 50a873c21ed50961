// Serves the game by hand on 127.0.0.1 until SIGINT or SIGTERM:
//   gameserver --game-id ID --serial SERIAL [--port N] [--keys FILE]
// prints the bound port on its own line. The keys come from the owner-only
// "gameserver.keys" (or FILE) and are never printed.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <openssl/crypto.h>
#include <pthread.h>

#include "tests/support/gameserver/GameServerKeysFile.h"
#include "tests/support/gameserver/TestGameServer.h"

using qx::test::GameServerConfig;
using qx::test::TestGameServer;
using qx::test::gameserver::GameServerKeysFile;

int main(int argc, char** argv)
{
    GameServerConfig config;
    std::string keysPath = GameServerKeysFile::kFileName;
    bool valid = argc % 2 == 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--game-id")
            config.gameId = value;
        else if (option == "--serial")
            config.serial = value;
        else if (option == "--keys")
            keysPath = value;
        else if (option == "--port")
            config.port = uint16_t(std::strtoul(value.c_str(), nullptr, 10));
        else
            valid = false;
    }
    if (!valid || config.gameId.size() != 4 || config.serial.empty()) {
        std::fprintf(stderr, "usage: gameserver --game-id ID --serial SERIAL [--port N] [--keys FILE]\n");
        return 2;
    }
    std::string error;
    if (!GameServerKeysFile::load(keysPath, config.titleKey, config.keyMask, error)) {
        std::fprintf(stderr, "gameserver: %s\n", error.c_str());
        return 1;
    }

    // The signals are taken by sigwait below, so the server's thread must not get them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    TestGameServer server(config);
    OPENSSL_cleanse(config.titleKey.data(), config.titleKey.size());
    OPENSSL_cleanse(config.keyMask.data(), config.keyMask.size());
    if (!server.start()) {
        std::fprintf(stderr, "gameserver: cannot listen on 127.0.0.1:%u\n", unsigned(config.port));
        return 1;
    }
    std::printf("%u\n", unsigned(server.port()));
    std::fflush(stdout);
    int signal = 0;
    sigwait(&signals, &signal);
    server.stop();
    return 0;
}
