// gsreplyseeds frame|json <folder>: seed files for the reply fuzz targets,
// the answers of the loopback test server to the client's own frames.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "arcade/gsclient/ImplCurl.h"
#include "arcade/gsclient/TarvoHttpData.h"
#include "tests/arcade/gsclient/seeds/GsFuzzKey.h"
#include "tests/support/gameserver/TestGameServer.h"

namespace {

using qx::test::GameServerFault;

struct Exchange {
    const char* name;
    const char* path;
    std::string json;
    bool faulted;
    GameServerFault fault;
};

const std::string kClient = "\"client\":{\"serial\":\"ABCDEFGHIJK\",\"game_id\":\"SDTK\",\"game_ver\":\"1.00\","
                            "\"location_id\":1,\"create_time\":\"20270101000000\"}";

bool writeFile(const std::string& path, const void* bytes, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

// The raw reply to one request frame; empty on a transport failure.
std::vector<uint8_t> exchange(impl::Curl& curl, const std::string& url, const std::vector<uint8_t>& frame)
{
    std::vector<uint8_t> reply;
    if (curl.post(0, url, frame.data(), frame.size(), &reply) != 0)
        return {};
    int32_t http = 0;
    int32_t result = -2;
    while (result == -2) {
        curl.update();
        result = curl.getResult(0, http);
    }
    return result == 0 ? reply : std::vector<uint8_t>();
}

}

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "frame") != 0 && std::strcmp(argv[1], "json") != 0)) {
        std::fprintf(stderr, "usage: gsreplyseeds frame|json <folder>\n");
        return 2;
    }
    const bool frames = std::strcmp(argv[1], "frame") == 0;
    const std::string folder = argv[2];

    qx::test::GameServerConfig config;
    const std::vector<uint8_t> titleKey = qx::test::gsFuzzTitleKey();
    const std::vector<uint8_t> keyMask = qx::test::gsFuzzKeyMask();
    std::copy(titleKey.begin(), titleKey.end(), config.titleKey.begin());
    std::copy(keyMask.begin(), keyMask.end(), config.keyMask.begin());
    config.gameId = "SDTK";
    config.serial = "ABCDEFGHIJK";
    qx::test::TestGameServer server(config);
    if (!server.start())
        return 1;
    qx::test::GameServerUser user;
    user.name = "Rin";
    user.saveData = "{\"note\":\"\\\"seq_id\\\":\\\"X\\\"\",\"level\":3}";
    server.setUser(7, user);
    server.setRanking(3, "[{\"user_id\":7,\"score\":1200}]");

    const std::vector<Exchange> exchanges = {
        {"load", "/api/user/load",
         "{\"user\":{\"user_id\":7,\"savedata\":{\"keys\":[\"note\",\"level\"]}}," + kClient
             + ",\"control\":{\"start_game\":1}}",
         false, {}},
        {"save", "/api/user/save",
         "{\"user\":{\"user_id\":7,\"name\":\"Rin\",\"savedata\":{\"level\":4}}," + kClient
             + ",\"control\":{\"token\":\"\"}}",
         false, {}},
        {"ranking", "/api/ranking/list",
         "{\"rankings\":[{\"ranking_id\":3, \"type\":0, \"count\":10}]," + kClient + "}", false, {}},
        {"alive", "/api/server/alive", "{" + kClient + "}", false, {}},
        {"status3", "/api/server/alive", "{" + kClient + "}", true, GameServerFault::replyStatus(3)},
        {"padding17", "/api/ranking/list", "{\"rankings\":[]," + kClient + "}", true, GameServerFault::padding(17)},
    };
    impl::Curl curl;
    curl.setUserAgent("TarvoGS/SDTK/ABCDEFGHIJK");
    curl.setContentType("Content-Type: application/octet-stream");
    zn::tarvo::HttpData framer;
    framer.setParam(1, 0, "SDTK", titleKey, keyMask);
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    int status = 0;
    for (const Exchange& e : exchanges) {
        if (e.faulted)
            server.queueFault(e.path, e.fault);
        std::vector<uint8_t> frame;
        framer.makeRequestData(e.json, frame);
        const std::vector<uint8_t> reply = exchange(curl, base + e.path, frame);
        std::string text;
        uint16_t replyStatus = 0;
        const bool decoded = framer.makeResponseData(reply, text, replyStatus) == 0 && !text.empty();
        const std::string path = folder + "/" + e.name;
        if (reply.empty())
            status = 1;
        else if (frames)
            status |= writeFile(path, reply.data(), reply.size()) ? 0 : 1;
        else if (decoded)
            status |= writeFile(path, text.data(), text.size()) ? 0 : 1;
    }
    server.stop();
    return status;
}
