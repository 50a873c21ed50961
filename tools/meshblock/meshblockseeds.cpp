// meshblockseeds <folder>: a small fuzzing corpus of packed mesh blocks.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/meshblock/MeshBlockWriter.h"

namespace {

void put(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    // The last argument is the folder; others before it are ignored.
    const std::filesystem::path folder = argv[argc - 1];
    std::filesystem::create_directories(folder);

    MeshBlockWriter plain;
    plain.meshes.push_back(MeshBlockWriter::quad());
    // The default part points at mesh 0 and transform 0, so both must exist.
    plain.transforms.push_back({});
    plain.parts.push_back({});
    plain.groups.push_back({0});
    put(folder / "quad.bin", plain.build());

    MeshBlockWriter textured = plain;
    // Four vertices need 4 * 4 colour floats and 4 * 3 normal floats.
    textured.meshes[0].colours.assign(16, 1.0f);
    textured.meshes[0].normals.assign(12, 0.0f);
    // 16 bytes for 2 by 2 pixels is 4 a pixel; the next texture has 4 bytes for 2 pixels, so 2
    // each.
    textured.textures.push_back({2, 2, 2, std::vector<uint8_t>(16, 0x80)});
    textured.textures.push_back({0x33, 2, 1, {1, 2, 3, 4}});
    textured.parts[0].texture = 0;
    // Flags 7 is visible (bit 0) with blend selector 3; the part after it has flags 0, so it is
    // not visible.
    textured.parts.push_back({1, 7, 3, 0, 0, 1});
    textured.parts.push_back({2, 0, 0, 0, 0, 0xFFFF});
    textured.groups = {{0, 1}, {2, 0}};
    put(folder / "textured.bin", textured.build());
    return 0;
}
