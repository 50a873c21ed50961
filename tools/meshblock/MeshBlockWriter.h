#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Packed mesh blocks for tests, fuzz seeds and benchmarks: the header's
// section offsets, the group list, the four record kinds and their vertex,
// index and pixel data, every offset computed by build().
class MeshBlockWriter {
public:
    struct Part {
        uint16_t kind = 1;
        // Bit 0 visible, bits 1-3 the blend selector.
        uint16_t flags = 1;
        int16_t priority = 0;
        uint16_t transform = 0;
        uint16_t mesh = 0;
        uint16_t texture = 0xFFFF;
    };
    struct Mesh {
        std::vector<uint16_t> indices;
        std::vector<float> positions;
        // Four floats a vertex; the other arrays three, uvs two. Empty
        // arrays get offset 0.
        std::vector<float> colours;
        std::vector<float> uvs;
        std::vector<float> normals;
        std::vector<float> extra;
        // Overrides of the written counts, for corrupt blocks; 0 keeps them.
        uint32_t indexCountOverride = 0;
        uint32_t vertexCountOverride = 0;
    };
    struct Texture {
        uint32_t format = 0;
        uint16_t width = 0;
        uint16_t height = 0;
        std::vector<uint8_t> pixels;
    };
    struct Transform {
        std::array<float, 3> position{};
        std::array<float, 3> rotation{};
        std::array<float, 3> scale{1.0f, 1.0f, 1.0f};
    };

    std::vector<std::vector<uint16_t>> groups;
    std::vector<Part> parts;
    std::vector<Mesh> meshes;
    std::vector<Texture> textures;
    std::vector<Transform> transforms;

    std::vector<uint8_t> build() const;

    // A square of two triangles at z 0, side 1, with uvs.
    static Mesh quad();
};
