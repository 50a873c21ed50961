// codecseeds <rz|base64|text> <folder>: writes a few valid inputs of one
// codec fuzz target into the folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/data/RBase64.h"
#include "engine/data/RCompressUtil.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A stream that failed to open stays failed and ignores the write, so one test at the end also
// covers a missing folder.
bool writeFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

Bytes bytesOf(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// Compresses an empty input, a short one and a long repeating one, so the seeds span the size
// extremes.
std::vector<Bytes> rzSeeds()
{
    std::string pattern;
    // Since 7 and 26 share no factor, the text runs through the whole alphabet (a, h, o, v, c,
    // ...) before it repeats after 26 characters.
    for (int i = 0; i < 4096; ++i)
        pattern += static_cast<char>('a' + (i * 7) % 26);
    std::vector<Bytes> seeds;
    for (const std::string& plain : {std::string(), std::string("{\"key\": 1}"), pattern}) {
        const rs_ptr<RMemBlock> rz = RCompressUtil::compressRZ(plain.size(), plain.data());
        // A null result is skipped, so later seeds move up and the file numbers stay without gaps.
        if (rz)
            seeds.emplace_back(rz->data(), rz->data() + rz->size());
    }
    return seeds;
}

std::vector<Bytes> base64Seeds()
{
    std::vector<Bytes> seeds;
    // Lengths 3, 1 and 2 cover the three remainders of base64's three-byte groups. The first text
    // contains a zero byte and therefore needs its explicit length.
    for (const std::string& plain : {std::string("\x00\x01\x02", 3), std::string("f"), std::string("fo")}) {
        const std::u16string text = RBase64::encode(plain.data(), plain.size());
        Bytes units;
        // Stores the UTF-16 text as bytes, low byte first, independent of the host.
        for (char16_t c : text) {
            units.push_back(static_cast<uint8_t>(c));
            units.push_back(static_cast<uint8_t>(c >> 8));
        }
        seeds.push_back(units);
    }
    return seeds;
}

// Texts holding zero bytes pass their length, 9 counting the first byte, or they would be cut at
// the first zero. Literals are split before a letter such as "a", because a hex escape would
// otherwise take it as another digit. As an example of the first byte, 0x0A is source 4 and target
// 1.
std::vector<Bytes> textSeeds()
{
    // First byte: source + 6 * target encoding.
    return {
        bytesOf(std::string("\x06") + "\xEF\xBB\xBF" + "abc \xE3\x81\x82 \xF0\x9F\x98\x80"),
        bytesOf(std::string("\x01\xFF\xFE" "a\0=\xD8\x00\xDE", 9)),
        bytesOf(std::string("\x05\x82\xA0\x81\x60\xB1" "a\x87\x40\xFA\x40")),
        bytesOf(std::string("\x0A\x00\x01\xF6\x00\x00\x00\x30\x42", 9)),
    };
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: codecseeds <rz|base64|text> <folder>\n");
        // Exit code 2 means wrong arguments; 1 means a seed could not be written.
        return 2;
    }
    const std::string kind = argv[1];
    std::vector<Bytes> seeds;
    if (kind == "rz")
        seeds = rzSeeds();
    else if (kind == "base64")
        seeds = base64Seeds();
    else if (kind == "text")
        seeds = textSeeds();
    else {
        std::fprintf(stderr, "codecseeds: unknown kind %s\n", argv[1]);
        return 2;
    }
    const std::filesystem::path folder = argv[2];
    std::error_code ec;
    // The error is not looked at here: a folder that could not be made shows up as a failed
    // writeFile below.
    std::filesystem::create_directories(folder, ec);
    for (size_t i = 0; i < seeds.size(); ++i) {
        // Names are the kind and the index, such as rz-0, so running the tool again overwrites the
        // same files.
        if (!writeFile(folder / (kind + "-" + std::to_string(i)), seeds[i])) {
            std::fprintf(stderr, "codecseeds: cannot write into %s\n", argv[2]);
            return 1;
        }
    }
    return 0;
}
