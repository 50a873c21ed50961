#pragma once

#include <array>
#include <cstdint>
#include <span>

// One vertex attribute of a shader's format, as the format table lists it.
struct RVertexAttribute {
    const char* name;
    uint8_t typeCode;
    uint8_t componentCount;
    uint8_t semantic;
};

// Attribute type codes and semantics of the format table.
namespace RVertexFormat {
inline constexpr uint8_t kTypeInt32 = 3;
inline constexpr uint8_t kTypeFloat = 8;

inline constexpr uint8_t kSemanticPosition = 1;
inline constexpr uint8_t kSemanticColor = 2;
inline constexpr uint8_t kSemanticTexCoord0 = 4;
inline constexpr uint8_t kSemanticTexCoord1 = 5;
inline constexpr uint8_t kSemanticNormal = 8;
inline constexpr uint8_t kSemanticTangent = 9;
inline constexpr uint8_t kSemanticBlendWeight = 10;
inline constexpr uint8_t kSemanticBlendWeight2 = 11;
inline constexpr uint8_t kSemanticBlendIndex = 12;
inline constexpr uint8_t kSemanticBlendIndex2 = 13;

inline constexpr int32_t kMaxAttributes = 32;

// Bytes of one component of a type code: 1 and 4 one byte, 2, 5 and 7 two,
// 3, 6 and 8 four; 0 for any other code.
int32_t componentSize(int32_t typeCode);
// The format table's entry of a shader id (0 to 150), ending before the first
// attribute with semantic 0; empty for id 0 and ids out of range.
std::span<const RVertexAttribute> entry(int32_t shaderId);
} // namespace RVertexFormat

// A format entry laid out: attributes packed in order without gaps.
struct RVertexFormatDesc {
    struct Attribute {
        const char* name = nullptr;
        int32_t offset = 0;
        int32_t byteSize = 0;
        int32_t semantic = 0;
        int32_t typeCode = 0;
        int32_t componentSize = 0;
        int32_t componentCount = 0;
    };

    int32_t stride = 0;
    int32_t attributeCount = 0;
    std::array<Attribute, RVertexFormat::kMaxAttributes> attributes{};

    // The layout of a format entry.
    static RVertexFormatDesc fromEntry(std::span<const RVertexAttribute> entry);
    // The attribute of that semantic, or null.
    const Attribute* find(int32_t semantic) const;
};
