// The client against bare libcurl, zlib and EVP on the loopback test
// server: a whole load round trip, and one update with six requests in
// flight. The client's layers (texts, framing, slots, the multi handle)
// should add little to the transfer itself.
#include <benchmark/benchmark.h>

#include <curl/curl.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "arcade/gsclient/TarvoGsMain.h"
#include "arcade/gsclient/TarvoHttpData.h"
#include "tests/support/gameserver/TestGameServer.h"

namespace {

const std::vector<uint8_t> kTitleKey(32, 0x21);
const std::vector<uint8_t> kKeyMask(32, 0x7E);
const std::string kLoadBody = "{\"user\":{\"user_id\":7,\"savedata\":{\"keys\":[\"note\"]}}}";

qx::test::TestGameServer& server()
{
    static std::unique_ptr<qx::test::TestGameServer> instance = [] {
        qx::test::GameServerConfig config;
        std::copy(kTitleKey.begin(), kTitleKey.end(), config.titleKey.begin());
        std::copy(kKeyMask.begin(), kKeyMask.end(), config.keyMask.begin());
        config.gameId = "SDTK";
        config.serial = "ABCDEFGHIJK";
        auto s = std::make_unique<qx::test::TestGameServer>(config);
        s->start();
        qx::test::GameServerUser user;
        user.name = "Rin";
        user.saveData = "{\"note\":\"" + std::string(2000, 'n') + "\"}";
        s->setUser(7, user);
        return s;
    }();
    return *instance;
}

std::string url(const char* path) { return "http://127.0.0.1:" + std::to_string(server().port()) + path; }

std::unique_ptr<zn::tarvo::GsMain> client()
{
    auto gs = std::make_unique<zn::tarvo::GsMain>();
    zn::tarvo::TitleServerConfig title;
    title.host = "127.0.0.1";
    title.port = server().port();
    title.gameId = "SDTK";
    title.majorVersion = 1;
    title.titleKey = kTitleKey;
    title.keyMask = kKeyMask;
    gs->setTitleServerConfig(title);
    gs->setClientConfig({513, "ABCDEFGHIJK"});
    return gs;
}

// The frame the client would send for the load.
std::vector<uint8_t> loadFrame()
{
    zn::tarvo::HttpData framer;
    framer.setParam(1, 0, "SDTK", kTitleKey, kKeyMask);
    const std::string json = kLoadBody.substr(0, kLoadBody.size() - 1)
        + ",\"client\":{\"serial\":\"ABCDEFGHIJK\",\"game_id\":\"SDTK\",\"game_ver\":\"1.00\",\"location_id\":513,"
          "\"create_time\":\"20270101000000\"},\"control\":{\"start_game\":0}}";
    std::vector<uint8_t> frame;
    framer.makeRequestData(json, frame);
    return frame;
}

size_t append(char* bytes, size_t size, size_t count, void* user)
{
    static_cast<std::vector<uint8_t>*>(user)->insert(static_cast<std::vector<uint8_t>*>(user)->end(), bytes,
                                                      bytes + size * count);
    return size * count;
}

CURL* bareHandle(const std::string& target, const std::vector<uint8_t>& frame, curl_slist* headers,
                 std::vector<uint8_t>* reply)
{
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, target.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "TarvoGS/SDTK/ABCDEFGHIJK");
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, frame.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(frame.size()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &append);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, reply);
    // The client's transfer cap (128 KiB/s each way), which paces even a short reply.
    curl_easy_setopt(easy, CURLOPT_MAX_RECV_SPEED_LARGE, static_cast<curl_off_t>(128 * 1024));
    curl_easy_setopt(easy, CURLOPT_MAX_SEND_SPEED_LARGE, static_cast<curl_off_t>(128 * 1024));
    return easy;
}

void loadUserEngine(benchmark::State& state)
{
    auto gs = client();
    std::string reply;
    for (auto _ : state) {
        gs->loadUser(0, false, kLoadBody, &reply);
        zn::tarvo::RequestStatus status;
        int32_t result = 1;
        while (result == 1) {
            gs->update();
            result = gs->getResult(0, status);
        }
        if (result != 0)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(reply.data());
    }
}

void loadUserReference(benchmark::State& state)
{
    const std::vector<uint8_t> frame = loadFrame();
    const std::string target = url("/api/user/load");
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/octet-stream");
    uint8_t key[32];
    for (size_t i = 0; i < 32; ++i)
        key[i] = kTitleKey[i] ^ kKeyMask[i];
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key, nullptr);
    std::vector<uint8_t> reply;
    std::vector<uint8_t> plain;
    std::string text;
    for (auto _ : state) {
        reply.clear();
        CURL* easy = bareHandle(target, frame, headers, &reply);
        curl_easy_perform(easy);
        curl_easy_cleanup(easy);
        if (reply.size() <= 16) {
            state.SkipWithError("no reply");
            break;
        }
        const uint32_t length = (uint32_t(reply[8]) << 24) | (uint32_t(reply[9]) << 16) | (uint32_t(reply[10]) << 8)
            | reply[11];
        plain.resize(reply.size());
        int written = 0;
        int tail = 0;
        EVP_DecryptInit_ex(ctx, nullptr, nullptr, nullptr, reply.data());
        EVP_DecryptUpdate(ctx, plain.data(), &written, reply.data() + 16, static_cast<int>(reply.size() - 16));
        EVP_DecryptFinal_ex(ctx, plain.data() + written, &tail);
        text.resize(length);
        uLongf textSize = length;
        uncompress(reinterpret_cast<Bytef*>(text.data()), &textSize, plain.data(), static_cast<uLong>(written + tail));
        benchmark::DoNotOptimize(crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(textSize)));
    }
    EVP_CIPHER_CTX_free(ctx);
    curl_slist_free_all(headers);
}

constexpr int kInFlight = 6;

void update6Engine(benchmark::State& state)
{
    auto gs = client();
    const size_t before = server().requests().size();
    for (int n = 0; n < kInFlight; ++n) {
        server().queueFault("/api/server/alive", qx::test::GameServerFault::stall());
        gs->checkServerAlive(n);
    }
    while (server().requests().size() < before + kInFlight)
        gs->update();
    for (auto _ : state)
        benchmark::DoNotOptimize(gs->update());
    server().releaseStalls();
    zn::tarvo::RequestStatus status;
    for (int n = 0; n < kInFlight; ++n)
        while (gs->getResult(n, status) == 1)
            gs->update();
}

void update6Reference(benchmark::State& state)
{
    const std::vector<uint8_t> frame = loadFrame();
    const std::string target = url("/api/server/alive");
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/octet-stream");
    CURLM* multi = curl_multi_init();
    std::array<std::vector<uint8_t>, kInFlight> replies;
    std::array<CURL*, kInFlight> handles{};
    const size_t before = server().requests().size();
    for (int n = 0; n < kInFlight; ++n) {
        server().queueFault("/api/server/alive", qx::test::GameServerFault::stall());
        handles[n] = bareHandle(target, frame, headers, &replies[n]);
        curl_multi_add_handle(multi, handles[n]);
    }
    int running = 0;
    while (server().requests().size() < before + kInFlight)
        curl_multi_perform(multi, &running);
    for (auto _ : state) {
        curl_multi_perform(multi, &running);
        benchmark::DoNotOptimize(curl_multi_poll(multi, nullptr, 0, 0, nullptr));
    }
    server().releaseStalls();
    for (CURL* easy : handles) {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
    curl_multi_cleanup(multi);
    curl_slist_free_all(headers);
}

} // namespace

BENCHMARK(loadUserEngine)->Name("loadUser/engine")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(loadUserReference)->Name("loadUser/reference")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(update6Engine)->Name("update6/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(update6Reference)->Name("update6/reference")->Unit(benchmark::kMicrosecond);
