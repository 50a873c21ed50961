#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qx::tools {

// One attribute descriptor: code (16 position, 17 normal, 19 uv0, 22 colour,
// 23/24 weights, 25/26 bone indices, others skipped), value type (0 s8,
// 1 u8, 2 s16, 3 32-bit) and the file's component count.
struct BmdlAttribute {
    uint16_t code = 16;
    uint8_t type = 3;
    uint8_t components = 3;
};

// Vertices hold, per attribute in order, the decoded values the reader
// consumes (a target's count at most); bone indices as plain numbers.
struct BmdlSubMesh {
    uint16_t part = 0;
    // 0: the attributes packed, raised to a multiple of 4.
    uint16_t stride = 0;
    std::vector<BmdlAttribute> attributes;
    std::vector<std::vector<float>> vertices;
};

struct BmdlEntry {
    uint8_t kind = 0;
    uint16_t key = 0;
    uint32_t value = 0;
};

struct BmdlBatch {
    uint8_t primitive = 0;
    uint16_t vertexBuffer = 0;
    uint16_t indexCount = 0;
    uint32_t firstIndex = 0;
    std::vector<BmdlEntry> entries;
};

struct BmdlObject {
    std::vector<BmdlBatch> batches;
    // How many of the batches the file counts as the second group.
    uint32_t secondBatches = 0;
    std::vector<BmdlSubMesh> subMeshes;
    // Triangles as the file stores them.
    std::vector<uint16_t> indices;
    uint16_t variantGroup = 0;
    uint16_t variantNumber = 0;
};

struct BmdlSlot {
    uint16_t flags = 0;
    uint16_t texture = 0;
};

struct BmdlPart {
    uint16_t flags = 0;
    uint8_t alphaBlend = 0;
    uint8_t alphaReference = 0;
    std::array<BmdlSlot, 6> slots{};
};

struct BmdlModel {
    std::vector<BmdlObject> objects;
    std::vector<BmdlPart> parts;
    std::vector<std::string> textures;
};

// A ".bmdl" file: the header, parts, objects with their sub-meshes, batches
// and indices, the vertex streams and the texture-name table.
std::vector<uint8_t> writeBmdl(const BmdlModel& model);

// A skinned strip of boneCount + 1 rows of two vertices along y (1 to 4
// bones), row r on bone min(r, boneCount - 1) with its whole weight: through
// palette slot b = bone b, or with withIndices through weight 0 and a
// per-vertex bone index (code 25). One part (boneCount weights, texture 0
// named texture) and one batch of triangles.
BmdlModel skinnedStrip(int32_t boneCount, bool withIndices, const std::string& texture);

} // namespace qx::tools
