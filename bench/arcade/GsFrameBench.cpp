// Framing a 20 KB save body against zlib's compress2 and OpenSSL's EVP on
// the same bytes: the framer (header, CRC, buffers) should add little.
#include <benchmark/benchmark.h>

#include <openssl/evp.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "arcade/gsclient/TarvoHttpData.h"

namespace {

const std::vector<uint8_t> kTitleKey(32, 0x21);
const std::vector<uint8_t> kKeyMask(32, 0x7E);

// A save body of the usual shape: a JSON object of short numeric and text members.
const std::string& saveBody()
{
    static const std::string body = [] {
        std::mt19937 rng(11);
        std::string out = "{\"user_id\":\"u000123\",\"data\":{";
        for (int i = 0; out.size() < 20000; ++i)
            out += "\"item" + std::to_string(i) + "\":" + std::to_string(rng() % 5000) + ",";
        out.back() = '}';
        out += "}";
        return out;
    }();
    return body;
}

void frameEngine(benchmark::State& state)
{
    zn::tarvo::HttpData framer;
    framer.setParam(1, 0, "SDTK", kTitleKey, kKeyMask);
    std::vector<uint8_t> frame;
    for (auto _ : state) {
        framer.makeRequestData(saveBody(), frame);
        benchmark::DoNotOptimize(frame.data());
    }
}

void frameReference(benchmark::State& state)
{
    const std::string& body = saveBody();
    uint8_t key[32];
    for (size_t i = 0; i < 32; ++i)
        key[i] = kTitleKey[i] ^ kKeyMask[i];
    const uint8_t iv[16] = {1, 1, 1, 0, 'S', 'D', 'T', 'K'};
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key, nullptr);
    std::vector<uint8_t> packed;
    std::vector<uint8_t> out;
    for (auto _ : state) {
        packed.resize(compressBound(body.size()));
        uLongf packedSize = packed.size();
        compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(body.data()), body.size(), 6);
        out.resize(16 + packedSize + 16);
        int written = 0;
        int tail = 0;
        EVP_EncryptInit_ex(ctx, nullptr, nullptr, nullptr, iv);
        EVP_EncryptUpdate(ctx, out.data() + 16, &written, packed.data(), static_cast<int>(packedSize));
        EVP_EncryptFinal_ex(ctx, out.data() + 16 + written, &tail);
        benchmark::DoNotOptimize(out.data());
    }
    EVP_CIPHER_CTX_free(ctx);
}

} // namespace

BENCHMARK(frameEngine)->Name("frame20k/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(frameReference)->Name("frame20k/reference")->Unit(benchmark::kMicrosecond);
