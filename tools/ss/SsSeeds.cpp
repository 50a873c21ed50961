// Writes seed files for the SS layer fuzz target into the folder given.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/ss/LSsDataWriter.h"

namespace {

void save(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    // Binary mode keeps a 0x0A byte from becoming two bytes on Windows.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qx_ss_seeds <folder>\n");
        return 1;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    using W = qx::tools::LSsDataWriter;
    // A default key has no optional value and takes 18 bytes before padding; the second frame
    // lists it twice.
    W::Block small;
    small.keys = {W::Key{}};
    small.animes = {{{{"body", 0, 0, 0}}, {{0}, {0, 0}}, 30}};
    save(folder / "small.seed", W::write(small));

    W::Block full;
    W::Key plain;
    plain.part = 1;
    plain.x = -12;
    // All optional values are set, so this key takes 42 bytes and has to stand last in the key
    // list, or write throws.
    W::Key every{1, 0, 2, 3, 8, 8, 10, 20, 4, 4, 45.0f, -1.0f, 2.0f, 128, 1, 0x80FF4020};
    full.keys = {plain, every};
    // The third frame lists no key, and the second animation lists the two keys in reverse.
    full.animes = {{{{"body", 0, 0, 1}, {"tov_ui_result_window", 1, 0, 3}}, {{0, 1}, {1}, {}}, 60},
                   {{{"arm", 2, 1, 2}}, {{1, 0}}, 120}};
    save(folder / "full.seed", W::write(full));
    return 0;
}
