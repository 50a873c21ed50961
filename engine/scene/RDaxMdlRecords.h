#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The records of a bone-model file, read and range-checked at open.

// One batch draw-state entry: kind 0 a render option (key, value); kind 1
// key 0 selects part value, keys 1..9 put bone value into palette slot key-1.
struct RDaxDrawEntry {
    uint8_t kind = 0;
    uint16_t key = 0;
    uint32_t value = 0;
};

struct RDaxBatch {
    // 1 = triangle strip, otherwise a triangle list.
    uint8_t primitive = 0;
    // Relative to the object's first vertex buffer.
    uint16_t vertexBuffer = 0;
    uint16_t indexCount = 0;
    // Relative to the object's first index.
    uint32_t firstIndex = 0;
    // False when its vertex buffer, index range or index values lie outside
    // the object: such a batch is never drawn or skinned.
    bool valid = false;
    std::vector<RDaxDrawEntry> entries;
};

struct RDaxSubMesh {
    uint32_t descriptorOffset = 0;
    uint16_t vertexCount = 0;
    uint16_t stride = 0;
    uint16_t descriptorCount = 0;
    uint16_t part = 0;
};

struct RDaxObject {
    std::vector<RDaxBatch> batches;
    std::vector<RDaxSubMesh> subMeshes;
    uint32_t indexCount = 0;
    uint32_t indexOffset = 0;
    uint32_t firstVertexBuffer = 0;
    uint32_t firstIndex = 0;
    uint16_t variantGroup = 0;
    uint16_t variantNumber = 0;
};

struct RDaxTextureSlot {
    uint16_t flags = 0;
    uint16_t texture = 0;
    bool used() const { return (flags & 0x1C00u) != 0; }
    uint8_t unit() const { return static_cast<uint8_t>(flags & 3u); }
};

// The 52-byte part record's fields.
struct RDaxPartRecord {
    static constexpr uint16_t kRimLight = 0x0001;
    static constexpr uint16_t kSkinnedMask = 0x00F0;
    static constexpr uint16_t kHighlight = 0x1000;
    static constexpr uint16_t kHidden = 0x8000;

    uint16_t flags = 0;
    // Bits 0-2 alpha test on; bits 3 and up blend mode 0..4.
    uint8_t alphaBlend = 0;
    uint8_t alphaReference = 0;
    std::array<RDaxTextureSlot, 6> slots{};
    // The record's bytes: the draw state reads the bone count from its flags.
    const uint8_t* bytes = nullptr;
};
