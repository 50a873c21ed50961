// Writes seed files for the hit-map fuzz target into the folder given.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/col/ColBuilder.h"

namespace {

using Col = qx::tools::ColBuilder;

void save(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A floor chain of two linked shapes, a ladder and a door in section 0; a
// small platform with a surface speed in section 1.
Col smallMap()
{
    Col col;
    col.bounds = {-20.0f, -5.0f, 20.0f, 15.0f};
    Col::Section ground;
    ground.shapes.push_back({{{-10, 0}, {0, 0}, {0, -2}, {-10, -2}}, 0x0000, 0xFFFFFFFFu});
    ground.shapes.push_back({{{0, 0}, {10, 1}, {10, -2}, {0, -2}}, 0x0040, 0x7u});
    ground.lines.push_back({4.0f, 6.0f, 5.0f, 0x1000});
    ground.objects.push_back({2.0f, 0.0f, {1, 2, 3, 4, 5}, 0, 3});
    ground.objects.push_back({-5.0f, 0.0f, {}, 1, 0});
    col.sections.push_back(ground);
    Col::Section platform;
    platform.shapes.push_back({{{3, 5}, {6, 5}, {6, 4}, {3, 4}}, 0x0200, 0xFFFFFFFFu});
    platform.objects.push_back({4.5f, 5.0f, {}, 16, 0});
    platform.speeds = {0.5f, 1.5f};
    col.sections.push_back(platform);
    return col;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qx_col_seeds <folder>\n");
        return 1;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const Col col = smallMap();
    save(folder / "small.seed", col.write());
    save(folder / "empty.seed", Col().write());
    save(folder / "missing_link.seed", col.write(Col::Damage::LinkToMissingShape));
    save(folder / "truncated.seed", col.write(Col::Damage::Truncated));
    return 0;
}
