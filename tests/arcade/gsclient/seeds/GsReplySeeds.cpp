// gsreplyseeds frame|json <folder>: seed files for the reply fuzz targets.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/arcade/gsclient/seeds/GsFuzzKey.h"
#include "tests/arcade/gsclient/seeds/GsReplyFrame.h"

namespace {

const char* const kReplies[] = {
    ("{\"user\":{\"user_id\":\"u1\",\"name\":\"Rin\",\"data\":\"{}\"},"
     "\"control\":{\"online\":false,\"seq_id\":\"17\",\"token\":\"tk-17\"}}"),
    "{\"control\":{\"online\":true,\"token\":\"tk-2\"}}",
    "{\"records\":[{\"user_id\":\"u1\",\"score\":1200},{\"user_id\":\"u2\",\"score\":900}]}",
    "{\"data\":\"\\\"seq_id\\\":\\\"X\\\"\",\"control\":{\"seq_id\":\"a\\u00e9\"}}",
};

std::vector<uint8_t> frameOf(const std::string& json, uint16_t status)
{
    std::vector<uint8_t> key = qx::test::gsFuzzTitleKey();
    const std::vector<uint8_t> mask = qx::test::gsFuzzKeyMask();
    for (size_t i = 0; i < key.size(); ++i)
        key[i] ^= mask[i];
    qx::test::GsReplySpec spec;
    spec.status = status;
    spec.json = json;
    return qx::test::gsReplyFrame(spec, key);
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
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
    int index = 0;
    for (const char* reply : kReplies) {
        const std::string json = reply;
        const std::vector<uint8_t> bytes = frames ? frameOf(json, 0) : std::vector<uint8_t>(json.begin(), json.end());
        if (!writeFile(folder + "/reply" + std::to_string(index++), bytes))
            return 1;
    }
    if (frames) {
        std::vector<uint8_t> bare = frameOf("{}", 0);
        bare.resize(16);
        if (!writeFile(folder + "/bare", bare) || !writeFile(folder + "/status3", frameOf("{}", 3)))
            return 1;
    }
    return 0;
}
